#pragma once
// Text of a file, put into an HTML page as text: never as markup, and never as bytes a browser
// would read as anything but the characters they stand for.

#include <string>
#include <string_view>

// Appends `text` with the characters markup is made of as references, and control bytes and
// bytes that are not UTF-8 as \xNN, as the tool writes them to a terminal.
void AppendHtmlText(std::string& page, std::string_view text);
