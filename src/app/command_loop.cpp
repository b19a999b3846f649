#include "app/command_loop.h"

#include "platform/graph.h"
#include "platform/keyboard.h"
#include "playback/change_moment.h"
#include "playback/playback_clock.h"
#include "playback/playback_state.h"
#include "playback/subtitle_scheduler.h"

namespace {

constexpr uint16_t passPauseMs = 2;

enum class Command { startOrStop, leave, seek };
enum class Step { frame, second, minute };

// A key's command. A seek moves the position by `direction` steps; a backward one is refused
// whole when it would take currentPosition below 0. While stopped, an accepted seek clears the
// window, draws the label and re-finds the entry.
struct KeyCommand {
  uint8_t code;
  Command command;
  Step step;
  int32_t direction;
  bool whileRunning;  // also acts while the clock runs, changing only the position
};

constexpr KeyCommand keyCommands[] = {
    {enterKey, Command::startOrStop, {}, 0, true}, {escapeKey, Command::leave, {}, 0, true},
    {'*', Command::seek, Step::second, +1, true},  {'+', Command::seek, Step::frame, +1, true},
    {',', Command::seek, Step::minute, -1, false}, {'-', Command::seek, Step::frame, -1, true},
    {'.', Command::seek, Step::minute, +1, false}, {'/', Command::seek, Step::second, -1, true},
};

const KeyCommand* CommandOf(uint8_t code) {
  for (const KeyCommand& command : keyCommands)
    if (command.code == code) return &command;
  return nullptr;
}

int32_t FramesOf(Step step) {
  switch (step) {
    case Step::frame:
      return 1;
    case Step::second:
      return playback.frameRate;
    case Step::minute:
      return 60 * playback.frameRate;
  }
  return 0;
}

void Seek(const KeyCommand& key) {
  if (playback.running && !key.whileRunning) return;
  const int32_t frames = FramesOf(key.step);
  if (key.direction < 0 && currentPosition() < frames) return;
  playback.adjustment = WrappingAdd(playback.adjustment, key.direction * frames);
  if (playback.running) return;
  RedrawClockFace();
  ResyncIndex();
}

// Running, the loop sleeps until the picture can next change. When the next tick acts already,
// or a code waits, it takes the normal pause, so that drawing and retiring stay on separate
// passes and queued codes are taken one a pause. False when it slept: the tick before the sleep
// may be up to a wait old, so a code that ended it waits for the next pass's tick.
bool PausedAfterTick() {
  const ChangeMoment next = NextChangeMoment();
  if (next.dueNow || KeyWaiting()) {
    PauseMs(passPauseMs);
    return true;
  }
  WaitForKeyOrCloseUntil(next.moment);
  return false;
}

// A key pair acts by its second code.
uint8_t ReadCommandCode() {
  const uint8_t code = ReadKeyCode();
  return code == keyPairLead ? ReadKeyCode() : code;
}

}  // namespace

bool DispatchKey(uint8_t code) {
  const KeyCommand* key = CommandOf(code);
  if (key == nullptr) return true;
  switch (key->command) {
    case Command::startOrStop:
      playback.running ? StopPlayback() : StartPlayback();
      return true;
    case Command::leave:
      return false;
    case Command::seek:
      Seek(*key);
      return true;
  }
  return true;
}

void RunCommandLoop() {
  while (true) {
    bool keyMayBeTaken = true;
    if (playback.running) {
      if (UpdateElapsed() == ClockOutcome::dateChanged) return;
      ShowDueSubtitle();
      keyMayBeTaken = PausedAfterTick();
    } else {
      // Stopped, nothing can change until a key comes or the close is requested.
      WaitForKeyOrClose();
    }
    if (keyMayBeTaken && KeyWaiting() && !DispatchKey(ReadCommandCode())) return;
    if (GraphCloseRequested()) return;
  }
}
