// Loaded into kestrova-prep by the tests (LD_PRELOAD) to kill it as a user might at the worst
// moment: just before a temporary of its own takes the output's name.

#include <dlfcn.h>
#include <signal.h>

#include <cstring>

extern "C" int rename(const char* from, const char* to) {
  const char* slash = std::strrchr(from, '/');
  const char* leaf = slash == nullptr ? from : slash + 1;
  if (std::strncmp(leaf, ".kestrova-prep-", 15) == 0) raise(SIGKILL);
  using Rename = int (*)(const char*, const char*);
  static const auto next = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "rename"));
  return next(from, to);
}
