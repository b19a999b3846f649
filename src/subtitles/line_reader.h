#pragma once
// Lines of the open subtitle file, read front to back in large blocks.

#include "shared/short_string.h"

// Forgets any earlier file; the next ReadLine starts at the front of the open file.
void StartLineReader();

// Reads the next line: terminated by LF, CR LF or a lone CR, or by the end of the file. Only
// its first 255 bytes are kept. False once the file has ended: no bytes remain, the line would
// begin with byte 26, or byte 26 stood in the skipped part of the line before. A read error
// ends the file where it happens.
bool ReadLine(ShortString& line);
