/*
 * Checks the translation of an SDL key press into the one or two bytes that the reader's key loop
 * takes. Keys with a character code of their own give one byte, function and cursor keys and Alt
 * combinations give 0 and a second byte, and keys that type text give nothing here because their
 * text arrives separately. A table fixes single keys, and a sweep over the whole keyboard then
 * checks that no pair can be mistaken for a command.
 */
#include "platform/sdl/key_translation.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/row_name.h"

namespace {

// Key code and scancode are separate because they differ between layouts: the first is what the
// key is labelled, the second where it sits. The modifiers are SDL's KMOD bits, joined with |.
struct KeyCase {
  const char* name;
  SDL_Keycode key;
  SDL_Scancode scancode;
  uint16_t modifiers;
  std::vector<uint8_t> codes;  // empty: the key queues nothing itself (its text, if any)
};

// The second byte of a function key depends on the modifier: F1 gives 59 alone, 84 with Shift, 94
// with Ctrl and 104 with Alt. F1 to F10 run on without a gap, so F10 is 59 + 9 = 68, but F11 and
// F12 stand apart at 133 and 134. Alt with a letter goes by the label, so Z on a QWERTZ keyboard
// gives 44 although it sits at the place of Y; a label that is no Latin letter falls back to the
// place. NumLock must not disturb a match, as the second Alt+F4 row shows.
const KeyCase keyCases[] = {
    {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, {13}},
    {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, {13}},
    {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, {27}},
    {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, {8}},
    {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, {9}},
    {"Shift+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LSHIFT, {0, 15}},
    {"F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, {0, 59}},
    {"F10", SDLK_F10, SDL_SCANCODE_F10, KMOD_NONE, {0, 68}},
    {"F11", SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, {0, 133}},
    {"F12", SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, {0, 134}},
    {"Shift+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_RSHIFT, {0, 84}},
    {"Ctrl+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LCTRL, {0, 94}},
    {"Alt+F1", SDLK_F1, SDL_SCANCODE_F1, KMOD_LALT, {0, 104}},
    {"Alt+F4", SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT, {0, 107}},
    {"Alt+F4 with NumLock", SDLK_F4, SDL_SCANCODE_F4, KMOD_LALT | KMOD_NUM, {0, 107}},
    {"Home", SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, {0, 71}},
    {"Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, {0, 72}},
    {"Page Up", SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, {0, 73}},
    {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, {0, 75}},
    {"Right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, {0, 77}},
    {"End", SDLK_END, SDL_SCANCODE_END, KMOD_NONE, {0, 79}},
    {"Down", SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, {0, 80}},
    {"Page Down", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, {0, 81}},
    {"Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, {0, 82}},
    {"Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, {0, 83}},
    {"Shift+Up", SDLK_UP, SDL_SCANCODE_UP, KMOD_LSHIFT, {0, 72}},
    {"Ctrl+Left", SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_RCTRL, {0, 115}},
    {"Alt+Delete", SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_RALT, {0, 163}},
    {"Alt+Q", SDLK_q, SDL_SCANCODE_Q, KMOD_LALT, {0, 16}},
    {"Alt+P", SDLK_p, SDL_SCANCODE_P, KMOD_LALT, {0, 25}},
    {"Alt+A", SDLK_a, SDL_SCANCODE_A, KMOD_LALT, {0, 30}},
    {"Alt+L", SDLK_l, SDL_SCANCODE_L, KMOD_LALT, {0, 38}},
    {"Alt+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_LALT, {0, 44}},
    {"Alt+X", SDLK_x, SDL_SCANCODE_X, KMOD_LALT, {0, 45}},
    {"Alt+C", SDLK_c, SDL_SCANCODE_C, KMOD_LALT, {0, 46}},
    {"Alt+V", SDLK_v, SDL_SCANCODE_V, KMOD_LALT, {0, 47}},
    {"Alt+M", SDLK_m, SDL_SCANCODE_M, KMOD_LALT, {0, 50}},
    {"Alt+Shift+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_LALT | KMOD_LSHIFT, {0, 44}},
    {"Alt+Z on QWERTZ (the key labelled Z)", SDLK_z, SDL_SCANCODE_Y, KMOD_LALT, {0, 44}},
    {"Alt+Z on a Cyrillic layout (by place)", 0x044F, SDL_SCANCODE_Z, KMOD_LALT, {0, 44}},
    {"Alt+1", SDLK_1, SDL_SCANCODE_1, KMOD_LALT, {0, 120}},
    {"Alt+0", SDLK_0, SDL_SCANCODE_0, KMOD_LALT, {0, 129}},
    {"Ctrl+A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, {1}},
    {"Ctrl+Z", SDLK_z, SDL_SCANCODE_Z, KMOD_RCTRL, {26}},
    // Ctrl changes only the letters: other keys give the character they type without it.
    {"Ctrl+slash", SDLK_SLASH, SDL_SCANCODE_SLASH, KMOD_LCTRL, {47}},
    {"Ctrl+minus", SDLK_MINUS, SDL_SCANCODE_MINUS, KMOD_LCTRL, {45}},
    {"Ctrl+left bracket, no Esc", SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_LCTRL, {91}},
    {"Ctrl+digit 2", SDLK_2, SDL_SCANCODE_2, KMOD_RCTRL, {50}},
    {"Ctrl+plus on the Czech 1 key", SDLK_PLUS, SDL_SCANCODE_1, KMOD_LCTRL, {43}},
    {"Ctrl+keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_LCTRL, {43}},
    {"Ctrl+keypad divide", SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, KMOD_LCTRL, {47}},
    {"Ctrl+keypad 8, NumLock on", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_LCTRL | KMOD_NUM, {56}},
    {"Ctrl+Shift+equals by its text",
     SDLK_EQUALS,
     SDL_SCANCODE_EQUALS,
     KMOD_LCTRL | KMOD_LSHIFT,
     {}},
    {"Ctrl+Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LCTRL, {13}},
    {"keypad 8, NumLock off: Up", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NONE, {0, 72}},
    {"keypad dot, NumLock off: Delete", SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, {0, 83}},
    {"keypad 0, NumLock off: Insert", SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NONE, {0, 82}},
    // Characters come as the text they produce.
    {"keypad 8, NumLock on", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, {}},
    {"keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE, {}},
    {"keypad minus", SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, KMOD_NUM, {}},
    {"plus on the main keys", SDLK_PLUS, SDL_SCANCODE_EQUALS, KMOD_LSHIFT, {}},
    {"letter z", SDLK_z, SDL_SCANCODE_Z, KMOD_NONE, {}},
    {"Shift+z", SDLK_z, SDL_SCANCODE_Z, KMOD_LSHIFT, {}},
    {"Caps Lock z", SDLK_z, SDL_SCANCODE_Z, KMOD_CAPS, {}},
    {"digit 5", SDLK_5, SDL_SCANCODE_5, KMOD_NONE, {}},
    {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, {}},
    {"AltGr+q (Level 3 shift)", SDLK_q, SDL_SCANCODE_Q, KMOD_MODE, {}},
    // Modifiers alone and lock keys queue nothing.
    {"Shift alone", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, {}},
    {"Ctrl alone", SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, {}},
    {"Alt alone", SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, {}},
    {"Caps Lock", SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_NONE, {}},
    {"Num Lock", SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, KMOD_NONE, {}},
    {"Scroll Lock", SDLK_SCROLLLOCK, SDL_SCANCODE_SCROLLLOCK, KMOD_NONE, {}},
    {"keypad 5, NumLock off", SDLK_KP_5, SDL_SCANCODE_KP_5, KMOD_NONE, {}},
};

class KeyPress : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyPress, GivesTheClassicCodes) {
  const KeyCase& row = GetParam();
  // Filled with 99, a value that no row expects, so a count larger than the bytes really written
  // shows up as a mismatch.
  uint8_t codes[2] = {99, 99};
  const size_t count = TranslateKeyPress(row.key, row.scancode, row.modifiers, codes);
  // Takes just the counted bytes, so a row with no codes demands a count of 0.
  EXPECT_EQ(std::vector<uint8_t>(codes, codes + count), row.codes);
}

INSTANTIATE_TEST_SUITE_P(, KeyPress, testing::ValuesIn(keyCases), RowName());

// Every key: each scancode with its own key code, and each ASCII key code on no scancode.
std::vector<std::pair<SDL_Keycode, SDL_Scancode>> EveryKey() {
  // Two passes are needed because SDL_SCANCODE_TO_KEYCODE sets a marker bit: for the scancode of A
  // it gives a value that is not SDLK_a. The second pass adds the plain character codes 32 to 126,
  // with an unknown scancode so that the key code alone decides.
  std::vector<std::pair<SDL_Keycode, SDL_Scancode>> keys;
  for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
    keys.emplace_back(SDL_SCANCODE_TO_KEYCODE(scancode), static_cast<SDL_Scancode>(scancode));
  }
  for (SDL_Keycode character = ' '; character < 127; ++character) {
    keys.emplace_back(character, SDL_SCANCODE_UNKNOWN);
  }
  return keys;
}

struct ModifierCase {
  const char* name;
  uint16_t modifiers;
};

// One modifier at a time. NumLock has a row because it decides whether a keypad digit types text
// or acts as a cursor key.
const ModifierCase modifierCases[] = {{"no modifier", KMOD_NONE},
                                      {"Shift", KMOD_LSHIFT},
                                      {"Ctrl", KMOD_LCTRL},
                                      {"Alt", KMOD_LALT},
                                      {"NumLock", KMOD_NUM}};

class EveryKeyWith : public testing::TestWithParam<ModifierCase> {};

// No key pair may end in a code that the loop would take for Enter, Esc, "*" or "+".
TEST_P(EveryKeyWith, GivesNoPairEndingInACommandOfItsOwn) {
  const uint16_t modifiers = GetParam().modifiers;
  for (const auto& [key, scancode] : EveryKey()) {
    uint8_t codes[2] = {1, 1};
    // Single codes are passed over, since 13 from Enter or 27 from Esc is exactly what those keys
    // should give.
    if (TranslateKeyPress(key, scancode, modifiers, codes) != 2) continue;
    // The second byte of a pair has the same range as a plain key, so a 0, 27 could be taken for
    // Esc. F10 with its 0, 68 passes.
    EXPECT_TRUE(codes[1] != 13 && codes[1] != 27 && codes[1] != 42 && codes[1] != 43)
        << "key " << key << " gives 0, " << int(codes[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(, EveryKeyWith, testing::ValuesIn(modifierCases), RowName());

}  // namespace
