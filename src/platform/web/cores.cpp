#include "platform/cores.h"

// The page's programs are built without threads: the work stays on the one they run on.
size_t AllowedCores() {
  return 1;
}
