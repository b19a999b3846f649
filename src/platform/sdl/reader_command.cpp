#include "platform/reader_command.h"

#include "platform/common/terminal_text.h"

namespace {

bool ShellSafe(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         std::string_view("._-/+,:@%").find(c) != std::string_view::npos;
}

// `name` as a POSIX shell reads it back: as it stands where it holds nothing the shell treats
// specially, else between single quotes, each of its own closing the quote for an escaped one.
std::string ShellQuoted(std::string_view name) {
  bool plain = !name.empty();
  for (const char c : name) plain = plain && ShellSafe(c);
  if (plain) return std::string(name);
  std::string quoted = "'";
  for (const char c : name) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string ReaderCommandLine(std::string_view file, int32_t frameRate) {
  if (Escaped(file) != file) return {};
  return "kestrova " + ShellQuoted(file) + " " + std::to_string(frameRate);
}
