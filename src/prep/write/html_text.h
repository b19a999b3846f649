#pragma once
// Text of a file, put into an HTML page as text: never as markup, and never as bytes a browser
// would read as anything but the characters they stand for.

#include <string>
#include <string_view>

// Appends `text` with the characters markup is made of as references, and control bytes, C1
// controls and bytes that are not UTF-8 as \xNN, as the tool writes them to a terminal. Every
// other character stands as itself, as the window draws it: the marks that set the direction
// of Hebrew or Arabic text, and the joiners of emoji, included.
void AppendHtmlText(std::string& page, std::string_view text);
