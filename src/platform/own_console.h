#pragma once
// A console made for the program alone, as Windows makes one for a console program that
// Explorer starts: it closes when the program ends, so what the program shows there must wait
// for the user's key, and the reader may be started from it.

#include <string>
#include <string_view>

// Whether the program is the only one in its console.
bool ConsoleIsOwn();

// Waits for a key pressed in the program's console: true when it was Enter.
bool WaitForEnter();

// Starts the reader beside this program on `file` at its default rate, not waiting for it;
// false, with the system's reason, when it cannot start.
bool StartReader(std::string_view file, std::string& reason);
