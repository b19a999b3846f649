#include "platform/web/key_translation.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "support/row_name.h"

namespace {

struct KeyCase {
  const char* name;
  std::string_view key;    // the browser's KeyboardEvent.key
  std::string_view place;  // its KeyboardEvent.code
  int32_t modifiers;
  std::vector<uint8_t> codes;  // empty: the key queues nothing itself (its character, if any)
};

const KeyCase keyCases[] = {
    {"Enter", "Enter", "Enter", 0, {13}},
    {"keypad Enter", "Enter", "NumpadEnter", 0, {13}},
    {"Esc", "Escape", "Escape", 0, {27}},
    {"Backspace", "Backspace", "Backspace", 0, {8}},
    {"Tab", "Tab", "Tab", 0, {9}},
    {"Shift+Tab", "Tab", "Tab", keyShift, {0, 15}},
    {"F1", "F1", "F1", 0, {0, 59}},
    {"F11", "F11", "F11", 0, {0, 133}},
    {"Shift+F1", "F1", "F1", keyShift, {0, 84}},
    {"Ctrl+F1", "F1", "F1", keyCtrl, {0, 94}},
    {"Alt+F4", "F4", "F4", keyAlt, {0, 107}},
    {"Up", "ArrowUp", "ArrowUp", 0, {0, 72}},
    {"Ctrl+Left", "ArrowLeft", "ArrowLeft", keyCtrl, {0, 115}},
    {"keypad 7 without NumLock", "Home", "Numpad7", 0, {0, 71}},
    {"Delete", "Delete", "Delete", 0, {0, 83}},
    {"Alt+Z", "z", "KeyZ", keyAlt, {0, 44}},
    {"Alt+X", "x", "KeyX", keyAlt, {0, 45}},
    {"Alt+C", "c", "KeyC", keyAlt, {0, 46}},
    {"Alt+V", "v", "KeyV", keyAlt, {0, 47}},
    {"Alt+Shift+Z", "Z", "KeyZ", keyAlt | keyShift, {0, 44}},
    {"Alt+1", "1", "Digit1", keyAlt, {0, 120}},
    {"Alt with a letter the layout writes otherwise", "\xCE\xA9", "KeyZ", keyAlt, {0, 44}},
    {"Alt with a letter of a layout without Latin", "\xD1\x8F", "KeyZ", keyAlt, {0, 44}},
    {"Ctrl+A", "a", "KeyA", keyCtrl, {1}},
    {"Ctrl+Z", "z", "KeyZ", keyCtrl, {26}},
    {"plus types itself", "+", "Equal", keyShift, {}},
    {"the keypad's plus types itself", "+", "NumpadAdd", 0, {}},
    {"Ctrl with a slash types the slash", "/", "Slash", keyCtrl, {}},
    {"AltGraph with a letter types it", "\xC5\x82", "KeyL", keyCtrl | keyAlt | keyAltGraph, {}},
    {"a letter types itself", "a", "KeyA", 0, {}},
    {"Shift alone", "Shift", "ShiftLeft", keyShift, {}},
    {"a dead key", "Dead", "BracketLeft", 0, {}},
};

class BrowserKeyPress : public testing::TestWithParam<KeyCase> {};

TEST_P(BrowserKeyPress, GivesTheClassicCodes) {
  const KeyCase& row = GetParam();
  uint8_t codes[2] = {};
  const size_t count = TranslateKeyPress(row.key, row.place, row.modifiers, codes);
  EXPECT_EQ(std::vector<uint8_t>(codes, codes + count), row.codes);
}

INSTANTIATE_TEST_SUITE_P(, BrowserKeyPress, testing::ValuesIn(keyCases), RowName());

struct CharacterCase {
  const char* name;
  std::string_view key;
  std::string_view typed;
};

const CharacterCase characterCases[] = {
    {"a character", "+", "+"},    {"a character of two bytes", "\xC4\x8D", "\xC4\x8D"},
    {"a named key", "Enter", ""}, {"a key without a name", "", ""},
    {"two characters", "ab", ""},
};

class BrowserTypedCharacter : public testing::TestWithParam<CharacterCase> {};

TEST_P(BrowserTypedCharacter, IsTheKeyWhenItIsOneCharacter) {
  EXPECT_EQ(TypedCharacter(GetParam().key), GetParam().typed);
}

INSTANTIATE_TEST_SUITE_P(, BrowserTypedCharacter, testing::ValuesIn(characterCases), RowName());

}  // namespace
