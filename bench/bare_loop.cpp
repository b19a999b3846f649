// The floor under the reader's costs: a process that does nothing but the command loop's 2 ms
// pause, forever. compare_with_mpv.py compiles it and measures it beside the reader and mpv.
#include <chrono>
#include <thread>

int main() {
  for (;;) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}
