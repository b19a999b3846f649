#pragma once
// kestrova-prep as Explorer starts it: a file dropped on it, or a double-click with nothing.

#include <string_view>

// Whether the arguments are a file dropped on the program: one, naming an existing file.
bool IsDroppedFile(std::string_view argument);

// Converts `file` beside itself for the reader's default rate, the report in the console;
// where the console is the program's own, then offers to open the result in the reader.
int ConvertDropped(std::string_view file);

// Where the console is the program's own: a short how-to, shown until a key is pressed.
// Returns false, showing nothing, where the program was started from a console or a script.
bool ShowHowTo();
