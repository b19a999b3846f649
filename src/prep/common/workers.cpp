#include "prep/common/workers.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/cores.h"

size_t SpareCores() {
  constexpr size_t mostSpare = 7;
  return std::min(AllowedCores() - 1, mostSpare);
}

void InShares(size_t count, size_t leastShare, const std::function<void(size_t, size_t)>& work) {
  const size_t shares = std::max<size_t>(1, std::min(SpareCores() + 1, count / leastShare));
  const auto bound = [&](size_t share) {
    return count / shares * share + std::min(share, count % shares);
  };
  std::vector<std::thread> threads;
  for (size_t share = 1; share < shares; ++share) {
    try {
      threads.emplace_back(work, bound(share), bound(share + 1));
    } catch (const std::system_error&) {
      work(bound(share), bound(share + 1));
    }
  }
  work(0, bound(1));
  for (std::thread& thread : threads) thread.join();
}
