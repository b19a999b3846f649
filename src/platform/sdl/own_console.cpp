#include "platform/own_console.h"

#include <spawn.h>

#include <cstdio>
#include <cstring>

extern char** environ;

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

// The reader as the shell would find it.
bool StartReader(std::string_view file, std::string& reason) {
  const std::string name(file);
  char program[] = "kestrova";
  char* const arguments[] = {program, const_cast<char*>(name.c_str()), nullptr};
  pid_t reader = 0;
  const int error = posix_spawnp(&reader, program, nullptr, nullptr, arguments, environ);
  if (error != 0) reason = std::strerror(error);
  return error == 0;
}
