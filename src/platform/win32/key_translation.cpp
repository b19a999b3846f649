#include "platform/win32/key_translation.h"

#include <windows.h>

#include <iterator>

#include "platform/keyboard.h"

namespace {

// The keys that give a key pair of their own. With NumLock off the keypad sends these too.
struct NamedVirtualKey {
  unsigned virtualKey;
  NamedKey name;
};

constexpr NamedVirtualKey namedKeys[] = {
    {VK_F1, NamedKey::f1},         {VK_F2, NamedKey::f2},
    {VK_F3, NamedKey::f3},         {VK_F4, NamedKey::f4},
    {VK_F5, NamedKey::f5},         {VK_F6, NamedKey::f6},
    {VK_F7, NamedKey::f7},         {VK_F8, NamedKey::f8},
    {VK_F9, NamedKey::f9},         {VK_F10, NamedKey::f10},
    {VK_F11, NamedKey::f11},       {VK_F12, NamedKey::f12},
    {VK_HOME, NamedKey::home},     {VK_UP, NamedKey::up},
    {VK_PRIOR, NamedKey::pageUp},  {VK_LEFT, NamedKey::left},
    {VK_RIGHT, NamedKey::right},   {VK_END, NamedKey::end},
    {VK_DOWN, NamedKey::down},     {VK_NEXT, NamedKey::pageDown},
    {VK_INSERT, NamedKey::insert}, {VK_DELETE, NamedKey::deleteKey},
    {VK_TAB, NamedKey::tab},
};

// Keys that give a control code whatever the modifiers.
struct ControlKey {
  unsigned virtualKey;
  uint8_t code;
};

constexpr ControlKey controlKeys[] = {
    {VK_RETURN, enterKey}, {VK_ESCAPE, escapeKey}, {VK_BACK, 8}, {VK_TAB, 9}};

// The letter or digit a virtual key stands for, or 0: Windows names the letter keys by their
// upper-case letter on every layout.
char LetterOrDigit(unsigned virtualKey) {
  if (virtualKey >= 'A' && virtualKey <= 'Z') return static_cast<char>(virtualKey - 'A' + 'a');
  if (virtualKey >= '0' && virtualKey <= '9') return static_cast<char>(virtualKey);
  return 0;
}

}  // namespace

size_t TranslateKeyDown(unsigned virtualKey, KeyModifiers modifiers, bool systemKey,
                        uint8_t codes[2]) {
  for (const NamedVirtualKey& row : namedKeys) {
    if (row.virtualKey == virtualKey) return KeyPair(NamedKeyCode(row.name, modifiers), codes);
  }
  const char letter = systemKey ? LetterOrDigit(virtualKey) : 0;
  return letter == 0 ? 0 : KeyPair(AltLetterCode(letter), codes);
}

size_t TranslateCtrlKeyDown(unsigned virtualKey, wchar_t character, uint8_t codes[2]) {
  const char letter = LetterOrDigit(virtualKey);
  if (letter >= 'a' && letter <= 'z') {
    codes[0] = static_cast<uint8_t>(letter - 'a' + 1);
    return 1;
  }
  for (const ControlKey& row : controlKeys) {
    if (row.virtualKey != virtualKey) continue;
    codes[0] = row.code;
    return 1;
  }
  return character != 0 && TypedCharacterCode(character, codes[0]) ? 1 : 0;
}

wchar_t CharacterWithoutCtrl(unsigned virtualKey, unsigned scanCode) {
  BYTE keys[256];
  if (!GetKeyboardState(keys)) return 0;
  keys[VK_CONTROL] = keys[VK_LCONTROL] = keys[VK_RCONTROL] = 0;
  wchar_t characters[4];
  // Flag 4: the layout's dead-key state is left as it was.
  const int count = ToUnicodeEx(virtualKey, scanCode, keys, characters,
                                static_cast<int>(std::size(characters)), 4, GetKeyboardLayout(0));
  return count == 1 ? characters[0] : 0;
}

bool TypedCharacterCode(wchar_t character, uint8_t& code) {
  char bytes[2];
  BOOL lacking = FALSE;
  const int count = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &character, 1, bytes,
                                        sizeof bytes, nullptr, &lacking);
  if (count != 1 || lacking) return false;
  code = static_cast<uint8_t>(bytes[0]);
  return true;
}
