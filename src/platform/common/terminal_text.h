#pragma once
// Text from files, names and the environment made safe to print on a terminal.

#include <string>
#include <string_view>

// `text` quoted for a terminal: control bytes, DEL, C1 controls, bytes that are not UTF-8 and
// the invisible characters that reorder, join or hide text (bidi controls, zero-width ones, the
// byte-order mark) as \xNN, byte by byte, so that a file can neither move the cursor, retitle
// the window or clear the screen nor make a line read other than it is.
std::string Escaped(std::string_view text);
