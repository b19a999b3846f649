#pragma once
// The command line as delivered, and the standard output.

#include <cstdint>
#include <string_view>

// Keeps the arguments main() was given; called once, before anything else.
void KeepCommandLine(int argc, char** argv);

// Number of arguments after the program's own name.
uint16_t ArgumentCount();
// Argument `index`, counting from 1; the program's own name is 0.
std::string_view Argument(uint16_t index);

// Writes `text` (UTF-8) to the standard output, where the program has one: a program with a
// window of its own writes to the console it was started from.
void WriteOutput(std::string_view text);
