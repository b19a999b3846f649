#include "platform/key_translation.h"

#include <string_view>

namespace {

// The second code of the key pair a key gives alone and with each modifier; 0 gives nothing.
struct ExtendedKey {
  SDL_Keycode key;
  uint8_t plain;
  uint8_t shift;
  uint8_t ctrl;
  uint8_t alt;
};

constexpr ExtendedKey extendedKeys[] = {
    {SDLK_F1, 59, 84, 94, 104},      {SDLK_F2, 60, 85, 95, 105},
    {SDLK_F3, 61, 86, 96, 106},      {SDLK_F4, 62, 87, 97, 107},
    {SDLK_F5, 63, 88, 98, 108},      {SDLK_F6, 64, 89, 99, 109},
    {SDLK_F7, 65, 90, 100, 110},     {SDLK_F8, 66, 91, 101, 111},
    {SDLK_F9, 67, 92, 102, 112},     {SDLK_F10, 68, 93, 103, 113},
    {SDLK_F11, 133, 135, 137, 139},  {SDLK_F12, 134, 136, 138, 140},
    {SDLK_HOME, 71, 71, 119, 151},   {SDLK_UP, 72, 72, 141, 152},
    {SDLK_PAGEUP, 73, 73, 132, 153}, {SDLK_LEFT, 75, 75, 115, 155},
    {SDLK_RIGHT, 77, 77, 116, 157},  {SDLK_END, 79, 79, 117, 159},
    {SDLK_DOWN, 80, 80, 145, 154},   {SDLK_PAGEDOWN, 81, 81, 118, 161},
    {SDLK_INSERT, 82, 82, 146, 162}, {SDLK_DELETE, 83, 83, 147, 163},
    {SDLK_TAB, 0, 15, 0, 0},  // Shift+Tab; Tab alone is a control code
};

// Keys that give a control code whatever the modifiers (Shift+Tab aside).
struct ControlKey {
  SDL_Keycode key;
  uint8_t code;
};

constexpr ControlKey controlKeys[] = {
    {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}};

// With NumLock off the keypad keys are the editing keys.
struct KeypadEditingKey {
  SDL_Scancode scancode;
  SDL_Keycode key;
};

constexpr KeypadEditingKey keypadEditingKeys[] = {
    {SDL_SCANCODE_KP_7, SDLK_HOME},   {SDL_SCANCODE_KP_8, SDLK_UP},
    {SDL_SCANCODE_KP_9, SDLK_PAGEUP}, {SDL_SCANCODE_KP_4, SDLK_LEFT},
    {SDL_SCANCODE_KP_6, SDLK_RIGHT},  {SDL_SCANCODE_KP_1, SDLK_END},
    {SDL_SCANCODE_KP_2, SDLK_DOWN},   {SDL_SCANCODE_KP_3, SDLK_PAGEDOWN},
    {SDL_SCANCODE_KP_0, SDLK_INSERT}, {SDL_SCANCODE_KP_PERIOD, SDLK_DELETE}};

// Alt with a letter or a digit: the code of the key's place on the classic keyboard.
constexpr std::string_view altRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm", "1234567890"};
constexpr uint8_t altRowFirstCodes[] = {16, 30, 44, 120};

// The letter or digit of a key as written on it, or 0; a layout without Latin letters falls back
// to the key's place.
char LetterOrDigit(SDL_Keycode key, SDL_Scancode scancode) {
  if ((key >= 'a' && key <= 'z') || (key >= '0' && key <= '9')) return static_cast<char>(key);
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
    return static_cast<char>('a' + (scancode - SDL_SCANCODE_A));
  }
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
    return static_cast<char>('1' + (scancode - SDL_SCANCODE_1));
  }
  return scancode == SDL_SCANCODE_0 ? '0' : 0;
}

uint8_t AltLetterCode(char letter) {
  for (size_t row = 0; row < std::size(altRows); ++row) {
    const size_t place = altRows[row].find(letter);
    if (place != std::string_view::npos) return static_cast<uint8_t>(altRowFirstCodes[row] + place);
  }
  return 0;
}

SDL_Keycode KeypadAsEditingKey(SDL_Keycode key, SDL_Scancode scancode, uint16_t modifiers) {
  if (modifiers & KMOD_NUM) return key;
  for (const KeypadEditingKey& row : keypadEditingKeys) {
    if (row.scancode == scancode) return row.key;
  }
  return key;
}

uint8_t ExtendedCode(const ExtendedKey& row, uint16_t modifiers) {
  if (modifiers & KMOD_ALT) return row.alt;
  if (modifiers & KMOD_CTRL) return row.ctrl;
  if (modifiers & KMOD_SHIFT) return row.shift;
  return row.plain;
}

size_t Pair(uint8_t second, uint8_t codes[2]) {
  if (second == 0) return 0;
  codes[0] = 0;
  codes[1] = second;
  return 2;
}

}  // namespace

size_t TranslateKeyPress(SDL_Keycode key, SDL_Scancode scancode, uint16_t modifiers,
                         uint8_t codes[2]) {
  key = KeypadAsEditingKey(key, scancode, modifiers);
  for (const ExtendedKey& row : extendedKeys) {
    if (row.key == key && ExtendedCode(row, modifiers) != 0) {
      return Pair(ExtendedCode(row, modifiers), codes);
    }
  }
  for (const ControlKey& row : controlKeys) {
    if (row.key != key) continue;
    codes[0] = row.code;
    return 1;
  }
  const char letter = LetterOrDigit(key, scancode);
  if (letter == 0) return 0;
  if (modifiers & KMOD_ALT) return Pair(AltLetterCode(letter), codes);
  if ((modifiers & KMOD_CTRL) && letter >= 'a' && letter <= 'z') {
    codes[0] = static_cast<uint8_t>(letter - 'a' + 1);
    return 1;
  }
  return 0;
}
