#include "platform/sdl/key_translation.h"

#include "platform/common/key_codes.h"
#include "platform/keyboard.h"

namespace {

// The keys that give a key pair of their own.
struct NamedSdlKey {
  SDL_Keycode key;
  NamedKey name;
};

constexpr NamedSdlKey namedKeys[] = {
    {SDLK_F1, NamedKey::f1},         {SDLK_F2, NamedKey::f2},
    {SDLK_F3, NamedKey::f3},         {SDLK_F4, NamedKey::f4},
    {SDLK_F5, NamedKey::f5},         {SDLK_F6, NamedKey::f6},
    {SDLK_F7, NamedKey::f7},         {SDLK_F8, NamedKey::f8},
    {SDLK_F9, NamedKey::f9},         {SDLK_F10, NamedKey::f10},
    {SDLK_F11, NamedKey::f11},       {SDLK_F12, NamedKey::f12},
    {SDLK_HOME, NamedKey::home},     {SDLK_UP, NamedKey::up},
    {SDLK_PAGEUP, NamedKey::pageUp}, {SDLK_LEFT, NamedKey::left},
    {SDLK_RIGHT, NamedKey::right},   {SDLK_END, NamedKey::end},
    {SDLK_DOWN, NamedKey::down},     {SDLK_PAGEDOWN, NamedKey::pageDown},
    {SDLK_INSERT, NamedKey::insert}, {SDLK_DELETE, NamedKey::deleteKey},
    {SDLK_TAB, NamedKey::tab},
};

// Keys that give a control code whatever the modifiers (Shift+Tab aside).
struct ControlKey {
  SDL_Keycode key;
  uint8_t code;
};

constexpr ControlKey controlKeys[] = {{SDLK_RETURN, enterKey},
                                      {SDLK_KP_ENTER, enterKey},
                                      {SDLK_ESCAPE, escapeKey},
                                      {SDLK_BACKSPACE, 8},
                                      {SDLK_TAB, 9}};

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

SDL_Keycode KeypadAsEditingKey(SDL_Keycode key, SDL_Scancode scancode, uint16_t modifiers) {
  if (modifiers & KMOD_NUM) return key;
  for (const KeypadEditingKey& row : keypadEditingKeys) {
    if (row.scancode == scancode) return row.key;
  }
  return key;
}

// The keypad's characters: its operator keys, and its digits while NumLock is on (off, they are
// editing keys by now).
struct KeypadCharacter {
  SDL_Keycode key;
  char character;
};

constexpr KeypadCharacter keypadCharacters[] = {
    {SDLK_KP_DIVIDE, '/'}, {SDLK_KP_MULTIPLY, '*'}, {SDLK_KP_MINUS, '-'}, {SDLK_KP_PLUS, '+'},
    {SDLK_KP_0, '0'},      {SDLK_KP_1, '1'},        {SDLK_KP_2, '2'},     {SDLK_KP_3, '3'},
    {SDLK_KP_4, '4'},      {SDLK_KP_5, '5'},        {SDLK_KP_6, '6'},     {SDLK_KP_7, '7'},
    {SDLK_KP_8, '8'},      {SDLK_KP_9, '9'}};

// With Ctrl held, X turns some characters into control codes that SDL then drops ("/", "[",
// most digits); the key gives the character it types without Ctrl instead. With Shift held the
// typed text carries the character.
char CharacterWithoutCtrl(SDL_Keycode key) {
  if (key >= ' ' && key < 0x7F && !(key >= 'a' && key <= 'z')) return static_cast<char>(key);
  for (const KeypadCharacter& row : keypadCharacters) {
    if (row.key == key) return row.character;
  }
  return 0;
}

KeyModifiers ModifiersOf(uint16_t modifiers) {
  return {(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0};
}

}  // namespace

size_t TranslateKeyPress(SDL_Keycode key, SDL_Scancode scancode, uint16_t modifiers,
                         uint8_t codes[2]) {
  key = KeypadAsEditingKey(key, scancode, modifiers);
  for (const NamedSdlKey& row : namedKeys) {
    const uint8_t second = row.key == key ? NamedKeyCode(row.name, ModifiersOf(modifiers)) : 0;
    if (second != 0) return KeyPair(second, codes);
  }
  for (const ControlKey& row : controlKeys) {
    if (row.key != key) continue;
    codes[0] = row.code;
    return 1;
  }
  const bool ctrlOnly = (modifiers & KMOD_CTRL) && !(modifiers & (KMOD_ALT | KMOD_SHIFT));
  const char typed = ctrlOnly ? CharacterWithoutCtrl(key) : 0;
  if (typed != 0) {
    codes[0] = static_cast<uint8_t>(typed);
    return 1;
  }
  const char letter = LetterOrDigit(key, scancode);
  if (letter == 0) return 0;
  if (modifiers & KMOD_ALT) return KeyPair(AltLetterCode(letter), codes);
  if ((modifiers & KMOD_CTRL) && letter >= 'a' && letter <= 'z') {
    codes[0] = static_cast<uint8_t>(letter - 'a' + 1);
    return 1;
  }
  return 0;
}
