#include "platform/web/key_translation.h"

#include "platform/common/key_codes.h"
#include "platform/common/utf8.h"
#include "platform/keyboard.h"

namespace {

// The keys that give a key pair of their own.
struct NamedBrowserKey {
  std::string_view key;
  NamedKey name;
};

constexpr NamedBrowserKey namedKeys[] = {
    {"F1", NamedKey::f1},
    {"F2", NamedKey::f2},
    {"F3", NamedKey::f3},
    {"F4", NamedKey::f4},
    {"F5", NamedKey::f5},
    {"F6", NamedKey::f6},
    {"F7", NamedKey::f7},
    {"F8", NamedKey::f8},
    {"F9", NamedKey::f9},
    {"F10", NamedKey::f10},
    {"F11", NamedKey::f11},
    {"F12", NamedKey::f12},
    {"Home", NamedKey::home},
    {"ArrowUp", NamedKey::up},
    {"PageUp", NamedKey::pageUp},
    {"ArrowLeft", NamedKey::left},
    {"ArrowRight", NamedKey::right},
    {"End", NamedKey::end},
    {"ArrowDown", NamedKey::down},
    {"PageDown", NamedKey::pageDown},
    {"Insert", NamedKey::insert},
    {"Delete", NamedKey::deleteKey},
    {"Tab", NamedKey::tab},
};

// Keys that give a control code whatever the modifiers (Shift+Tab aside). The keypad's Enter is
// "Enter" too.
struct ControlKey {
  std::string_view key;
  uint8_t code;
};

constexpr ControlKey controlKeys[] = {
    {"Enter", enterKey}, {"Escape", escapeKey}, {"Backspace", 8}, {"Tab", 9}};

// The letter or digit of a key as it types it, or 0; a layout without Latin letters falls back
// to the key's place.
char LetterOrDigit(std::string_view key, std::string_view place) {
  if (key.size() == 1) {
    const char c = key[0];
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return c;
  }
  if (place.size() == 4 && place.starts_with("Key") && place[3] >= 'A' && place[3] <= 'Z') {
    return static_cast<char>(place[3] - 'A' + 'a');
  }
  if (place.size() == 6 && place.starts_with("Digit") && place[5] >= '0' && place[5] <= '9') {
    return place[5];
  }
  return 0;
}

// AltGraph arrives as Ctrl and Alt on some systems; the character it types is what counts.
KeyModifiers ModifiersOf(int32_t modifiers) {
  const bool altGraph = (modifiers & keyAltGraph) != 0;
  return {(modifiers & keyShift) != 0, !altGraph && (modifiers & keyCtrl) != 0,
          !altGraph && (modifiers & keyAlt) != 0};
}

}  // namespace

size_t TranslateKeyPress(std::string_view key, std::string_view place, int32_t modifiers,
                         uint8_t codes[2]) {
  const KeyModifiers held = ModifiersOf(modifiers);
  for (const NamedBrowserKey& row : namedKeys) {
    const uint8_t second = row.key == key ? NamedKeyCode(row.name, held) : 0;
    if (second != 0) return KeyPair(second, codes);
  }
  for (const ControlKey& row : controlKeys) {
    if (row.key != key) continue;
    codes[0] = row.code;
    return 1;
  }
  const char letter = TypedCharacter(key).empty() ? 0 : LetterOrDigit(key, place);
  if (letter == 0) return 0;
  if (held.alt) return KeyPair(AltLetterCode(letter), codes);
  if (held.ctrl && letter >= 'a' && letter <= 'z') {
    codes[0] = static_cast<uint8_t>(letter - 'a' + 1);
    return 1;
  }
  return 0;
}

std::string_view TypedCharacter(std::string_view key) {
  if (key.empty()) return {};
  const size_t length = Utf8SequenceLength(static_cast<uint8_t>(key[0]));
  return length == key.size() ? key : std::string_view();
}
