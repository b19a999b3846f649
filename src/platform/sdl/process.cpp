#include "platform/process.h"

#include <cstdio>
#include <cstring>

namespace {

int argumentCount = 0;
char** argumentValues = nullptr;

}  // namespace

// On POSIX the shell has split the command line already; the words are used as delivered.
void KeepCommandLine(int argc, char** argv) {
  argumentCount = argc;
  argumentValues = argv;
}

uint16_t ArgumentCount() {
  return argumentCount > 1 ? static_cast<uint16_t>(argumentCount - 1) : 0;
}

std::string_view Argument(uint16_t index) {
  if (index >= argumentCount) return {};
  return {argumentValues[index], std::strlen(argumentValues[index])};
}

void WriteOutput(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}
