#pragma once
// The processor cores that work may be shared among.

#include <cstddef>

// The cores this process is allowed to run on (its affinity), not those the machine has; at
// least 1.
size_t AllowedCores();
