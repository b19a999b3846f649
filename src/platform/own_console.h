#pragma once
// A console made for the program alone, as Windows makes one for a console program that
// Explorer starts: it closes when the program ends, so what the program shows there must wait
// for the user's key.

// Whether the program is the only one in its console.
bool ConsoleIsOwn();

// Waits for a key pressed in the program's console: true when it was Enter.
bool WaitForEnter();
