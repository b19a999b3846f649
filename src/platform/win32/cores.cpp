#include "platform/cores.h"

#include <windows.h>

#include <bit>

size_t AllowedCores() {
  DWORD_PTR allowed = 0;
  DWORD_PTR system = 0;
  if (!GetProcessAffinityMask(GetCurrentProcess(), &allowed, &system) || allowed == 0) return 1;
  return static_cast<size_t>(std::popcount(static_cast<unsigned long long>(allowed)));
}
