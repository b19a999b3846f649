#pragma once
// What `kestrova --help` and `kestrova --version` print.

// Prints the usage or the version when argument 1 is exactly "--help" or "--version"; false for
// every other command line, which the reader takes as always.
bool PrintProgramInfo();
