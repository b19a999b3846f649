#pragma once
// What the prep benchmarks share: a synthetic SubRip file of about 100 MB and the best of a few
// timed runs.

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

inline constexpr size_t sampleBytes = size_t{100} << 20;

// Cues numbered from 1, 2.5 s apart and 2 s long, CR LF-ended, until the file holds
// `sampleBytes`; `text(i)` gives the text of the cue at index i.
template <typename Text>
std::string SyntheticSubRip(Text text) {
  std::string file;
  char times[64];
  for (int i = 0; file.size() < sampleBytes; ++i) {
    // Past 596 hours, the milliseconds of a million cues and more pass 32 bits.
    const long long ms = i * 2500LL;
    const long long end = ms + 2000;
    std::snprintf(times, sizeof times,
                  "%d\r\n%02lld:%02lld:%02lld,%03lld --> %02lld:%02lld:%02lld,%03lld\r\n", i + 1,
                  ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000, end / 3600000,
                  end / 60000 % 60, end / 1000 % 60, end % 1000);
    file += times;
    file += text(i);
    file += "\r\n\r\n";
  }
  return file;
}

// The shortest of three runs of `work`, in seconds.
template <typename Work>
double BestSeconds(Work work) {
  double best = 1e9;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
  }
  return best;
}
