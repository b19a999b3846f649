// kestrova-prep's plain-text stage on one line of unclosed tags, from 256 KiB to 2 MiB: the time
// of each size and the complexity fitted to them, which stays linear since each closer is
// searched for once.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "prep/parse/cue_text.h"

namespace {

void UnclosedTags(benchmark::State& state, std::string_view unit, SubtitleFormat format) {
  std::string line;
  while (line.size() < static_cast<size_t>(state.range(0))) line += unit;
  std::string plain;
  for (auto _ : state) {
    PlainLines(line, format, plain);
    benchmark::DoNotOptimize(plain.data());
  }
  state.SetComplexityN(state.range(0));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

constexpr int64_t fewestBytes = int64_t{1} << 18;
constexpr int64_t mostBytes = int64_t{1} << 21;

BENCHMARK_CAPTURE(UnclosedTags, SubRipAngleBrackets, "<a", SubtitleFormat::subRip)
    ->RangeMultiplier(2)
    ->Range(fewestBytes, mostBytes)
    ->Complexity();
BENCHMARK_CAPTURE(UnclosedTags, WebVttRubyOpeners, "<rt>", SubtitleFormat::webVtt)
    ->RangeMultiplier(2)
    ->Range(fewestBytes, mostBytes)
    ->Complexity();
BENCHMARK_CAPTURE(UnclosedTags, MicroDvdStyles, "{y:", SubtitleFormat::microDvd)
    ->RangeMultiplier(2)
    ->Range(fewestBytes, mostBytes)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
