#include "platform/own_console.h"

// A page is no console of the program's own: nothing there waits for a key, and it starts no
// programs.
bool ConsoleIsOwn() {
  return false;
}

bool WaitForEnter() {
  return false;
}

bool StartReader(std::string_view, std::string& reason) {
  reason = "a page starts no programs";
  return false;
}
