/*
 * Checks how the Windows layer turns keys into the bytes that the reader's key loop takes, in
 * three steps matched by three functions. TranslateKeyDown gives the codes of keys that have no
 * character, TranslateCtrlKeyDown those of keys held with Ctrl, and TypedCharacterCode the byte of
 * a character message. An empty result from the first leaves the key to its character, so a key
 * that gave codes in both places would be queued twice.
 */
#include "platform/win32/key_translation.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/row_name.h"

namespace {

// The fields stand in the order shift, ctrl, alt.
constexpr KeyModifiers none{false, false, false};
constexpr KeyModifiers shift{true, false, false};
constexpr KeyModifiers ctrl{false, true, false};
constexpr KeyModifiers alt{false, false, true};
constexpr KeyModifiers ctrlAlt{false, true, true};  // also what AltGr holds

// The modifiers and the system flag are given separately because neither follows from the other:
// F10 is a system key with no modifier held, and Ctrl+Alt+F4 is an ordinary one although Alt is
// down.
struct KeyDownCase {
  const char* name;
  unsigned virtualKey;
  KeyModifiers modifiers;
  bool systemKey;              // WM_SYSKEYDOWN: Alt held without Ctrl, or F10
  std::vector<uint8_t> codes;  // empty: the character message carries the key, if any
};

// Each row prints as its name, which also ends the test's name in CTest.
void PrintTo(const KeyDownCase& row, std::ostream* out) {
  *out << row.name;
}

class TranslateKeyDownTest : public testing::TestWithParam<KeyDownCase> {};

TEST_P(TranslateKeyDownTest, QueuesTheClassicCodes) {
  const KeyDownCase& row = GetParam();
  // No row expects 99, so a count that runs past the bytes written fails the comparison.
  uint8_t codes[2] = {99, 99};
  const size_t count = TranslateKeyDown(row.virtualKey, row.modifiers, row.systemKey, codes);
  EXPECT_EQ(std::vector<uint8_t>(codes, codes + count), row.codes);
}

// Alt wins over Ctrl for function keys: Ctrl+Alt+F4 gives the same 0, 107 as Alt+F4. Letters
// differ, because Ctrl+Alt+Q may be AltGr typing a character and therefore gives nothing here. Tab
// is split as well: with Shift it gives 0, 15, while alone it is left to its character. Enter and
// Esc are also left to theirs, which TypedCharacterCode passes on as 13 and 27.
INSTANTIATE_TEST_SUITE_P(
    Keys, TranslateKeyDownTest,
    testing::Values(KeyDownCase{"F1", VK_F1, none, false, {0, 59}},
                    KeyDownCase{"F10_as_system_key", VK_F10, none, true, {0, 68}},
                    KeyDownCase{"F12", VK_F12, none, false, {0, 134}},
                    KeyDownCase{"Shift_F1", VK_F1, shift, false, {0, 84}},
                    KeyDownCase{"Ctrl_F1", VK_F1, ctrl, false, {0, 94}},
                    KeyDownCase{"Alt_F4", VK_F4, alt, true, {0, 107}},
                    KeyDownCase{"Ctrl_Alt_F4", VK_F4, ctrlAlt, false, {0, 107}},
                    KeyDownCase{"Home", VK_HOME, none, false, {0, 71}},
                    KeyDownCase{"Up", VK_UP, none, false, {0, 72}},
                    KeyDownCase{"Page_Up", VK_PRIOR, none, false, {0, 73}},
                    KeyDownCase{"Page_Down", VK_NEXT, none, false, {0, 81}},
                    KeyDownCase{"Insert", VK_INSERT, none, false, {0, 82}},
                    KeyDownCase{"Ctrl_Left", VK_LEFT, ctrl, false, {0, 115}},
                    KeyDownCase{"Alt_Delete", VK_DELETE, alt, true, {0, 163}},
                    KeyDownCase{"Shift_Tab", VK_TAB, shift, false, {0, 15}},
                    KeyDownCase{"Tab_by_its_character", VK_TAB, none, false, {}},
                    KeyDownCase{"Alt_Z", 'Z', alt, true, {0, 44}},
                    KeyDownCase{"Alt_X", 'X', alt, true, {0, 45}},
                    KeyDownCase{"Alt_C", 'C', alt, true, {0, 46}},
                    KeyDownCase{"Alt_V", 'V', alt, true, {0, 47}},
                    KeyDownCase{"Alt_Q", 'Q', alt, true, {0, 16}},
                    KeyDownCase{"Alt_1", '1', alt, true, {0, 120}},
                    KeyDownCase{"Alt_0", '0', alt, true, {0, 129}},
                    // AltGr (Ctrl+Alt) with a letter types a character on many layouts.
                    KeyDownCase{"AltGr_Q_by_its_character", 'Q', ctrlAlt, false, {}},
                    KeyDownCase{"letter_by_its_character", 'Z', none, false, {}},
                    KeyDownCase{"Alt_plus_by_its_character", VK_OEM_PLUS, alt, true, {}},
                    KeyDownCase{"keypad_plus_by_its_character", VK_ADD, none, false, {}},
                    KeyDownCase{
                        "keypad_8_with_NumLock_by_its_character", VK_NUMPAD8, none, false, {}},
                    KeyDownCase{"Enter_by_its_character", VK_RETURN, none, false, {}},
                    KeyDownCase{"Esc_by_its_character", VK_ESCAPE, none, false, {}},
                    KeyDownCase{"Alt_alone", VK_MENU, alt, true, {}},
                    KeyDownCase{"Shift_alone", VK_SHIFT, shift, false, {}},
                    KeyDownCase{"Caps_Lock", VK_CAPITAL, none, false, {}}),
    RowName());

// Names the first modifier found, which is enough while the suite below holds one at a time.
// Adding ctrlAlt there would yield a second "alt", and GoogleTest refuses duplicate names.
std::string ModifiersName(const KeyModifiers& m) {
  return m.alt ? "alt" : m.ctrl ? "ctrl" : m.shift ? "shift" : "none";
}

// No key pair may end in a code that the loop would take for Enter, Esc, "*" or "+".
class NoCommandPairTest : public testing::TestWithParam<KeyModifiers> {};

// Virtual keys fit in a byte and 0 is none, so 1 to 255 covers them, including numbers without a
// key.
TEST_P(NoCommandPairTest, ForAnyVirtualKey) {
  for (unsigned virtualKey = 1; virtualKey < 256; ++virtualKey) {
    uint8_t codes[2] = {1, 1};
    // Alt stands in for the system flag, as Windows sets it when Alt is held without Ctrl. Results
    // of one byte or none cannot be a misleading pair and are passed over.
    if (TranslateKeyDown(virtualKey, GetParam(), GetParam().alt, codes) != 2) continue;
    EXPECT_TRUE(codes[1] != 13 && codes[1] != 27 && codes[1] != 42 && codes[1] != 43)
        << "virtual key " << virtualKey << " gives 0, " << int(codes[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(Modifiers, NoCommandPairTest, testing::Values(none, shift, ctrl, alt),
                         [](const testing::TestParamInfo<KeyModifiers>& info) {
                           return ModifiersName(info.param);
                         });

// The character is passed in as the key would type it without Ctrl; it is 0 for a key that types
// nothing, such as Ctrl itself.
struct CtrlCase {
  const char* name;
  unsigned virtualKey;
  wchar_t character;  // what the key types without Ctrl
  std::vector<uint8_t> codes;
};

void PrintTo(const CtrlCase& row, std::ostream* out) {
  *out << row.name;
}

class TranslateCtrlKeyDownTest : public testing::TestWithParam<CtrlCase> {};

// A letter gives its place in the alphabet: A is 1 and Z is 26. The left bracket must stay 91,
// because its control code would be 27 and the loop would take it for Esc.
TEST_P(TranslateCtrlKeyDownTest, ChangesOnlyTheLetters) {
  const CtrlCase& row = GetParam();
  uint8_t codes[2] = {99, 99};
  const size_t count = TranslateCtrlKeyDown(row.virtualKey, row.character, codes);
  EXPECT_EQ(std::vector<uint8_t>(codes, codes + count), row.codes);
}

// As on Linux: a letter gives its control code, the control keys their own, every other key the
// character it types without Ctrl, where Windows itself would type nothing ("+") or a control
// code ("[" as Esc, Enter as line feed).
INSTANTIATE_TEST_SUITE_P(Keys, TranslateCtrlKeyDownTest,
                         testing::Values(CtrlCase{"Ctrl_A", 'A', L'a', {1}},
                                         CtrlCase{"Ctrl_Z", 'Z', L'z', {26}},
                                         CtrlCase{"Ctrl_plus", VK_OEM_PLUS, L'+', {43}},
                                         CtrlCase{"Ctrl_keypad_plus", VK_ADD, L'+', {43}},
                                         CtrlCase{"Ctrl_slash", VK_OEM_2, L'/', {47}},
                                         CtrlCase{"Ctrl_left_bracket_no_Esc", VK_OEM_4, L'[', {91}},
                                         CtrlCase{"Ctrl_digit_2", '2', L'2', {50}},
                                         CtrlCase{"Ctrl_Enter", VK_RETURN, L'\r', {13}},
                                         CtrlCase{"Ctrl_Backspace", VK_BACK, 8, {8}},
                                         CtrlCase{"Ctrl_alone", VK_CONTROL, 0, {}},
                                         CtrlCase{"Ctrl_Shift", VK_SHIFT, 0, {}}),
                         [](const testing::TestParamInfo<CtrlCase>& info) {
                           // The row names already consist of letters, digits and underscores, so
                           // they serve as test names unchanged.
                           return std::string(info.param.name);
                         });

// The code counts only where typed is true; the other rows just fill it with 0.
struct TypedCase {
  const char* name;
  wchar_t character;
  bool typed;
  uint8_t code;
};

void PrintTo(const TypedCase& row, std::ostream* out) {
  *out << row.name;
}

class TypedCharacterTest : public testing::TestWithParam<TypedCase> {};

TEST_P(TypedCharacterTest, GivesOneByteOrNothing) {
  uint8_t code = 0;
  // Stops here on a wrong answer, since the byte means nothing when the function's verdict is
  // already wrong.
  ASSERT_EQ(TypedCharacterCode(GetParam().character, code), GetParam().typed);
  if (GetParam().typed) {
    EXPECT_EQ(code, GetParam().code);
  }
}

// Characters every ANSI code page has, and ones that none has as a single byte.
INSTANTIATE_TEST_SUITE_P(Characters, TypedCharacterTest,
                         testing::Values(TypedCase{"plus", L'+', true, 43},
                                         TypedCase{"Enter", L'\r', true, 13},
                                         TypedCase{"Esc", 27, true, 27},
                                         TypedCase{"Ctrl_A", 1, true, 1},
                                         TypedCase{"lone_surrogate", 0xD800, false, 0},
                                         TypedCase{"private_use", 0xE000, false, 0}),
                         RowName());

}  // namespace
