#pragma once
// A large file's work shared among the processor's cores: threads of their own beside this one,
// each given a contiguous share of the items, so that the results can be put together in order.

#include <cstddef>
#include <functional>

// How many threads to start beside this one: the cores the process may run on, less this one,
// at most 7.
size_t SpareCores();

// Runs work(from, to) over contiguous shares of [0, count), at least `leastShare` items each:
// the first share on this thread, the others on threads of their own, or on this one where the
// system starts none. Returns when all are done.
void InShares(size_t count, size_t leastShare, const std::function<void(size_t, size_t)>& work);
