#include "platform/own_console.h"

#include <cstdio>

// A terminal on Linux is the user's and stays when the program ends.
bool ConsoleIsOwn() {
  return false;
}

// The terminal passes a line at a time: Enter alone is an empty line.
bool WaitForEnter() {
  const int first = std::getchar();
  for (int c = first; c != '\n' && c != EOF;) c = std::getchar();
  return first == '\n';
}
