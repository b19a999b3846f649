#include "platform/common/key_codes.h"

#include <string_view>

#include "platform/keyboard.h"

namespace {

// The second code a named key gives alone and with each modifier, in NamedKey order.
struct NamedKeyCodes {
  uint8_t plain;
  uint8_t shift;
  uint8_t ctrl;
  uint8_t alt;
};

constexpr NamedKeyCodes namedKeyCodes[] = {
    {59, 84, 94, 104},  {60, 85, 95, 105},  {61, 86, 96, 106},    {62, 87, 97, 107},
    {63, 88, 98, 108},  {64, 89, 99, 109},  {65, 90, 100, 110},   {66, 91, 101, 111},
    {67, 92, 102, 112}, {68, 93, 103, 113}, {133, 135, 137, 139}, {134, 136, 138, 140},
    {71, 71, 119, 151}, {72, 72, 141, 152}, {73, 73, 132, 153},   {75, 75, 115, 155},
    {77, 77, 116, 157}, {79, 79, 117, 159}, {80, 80, 145, 154},   {81, 81, 118, 161},
    {82, 82, 146, 162}, {83, 83, 147, 163}, {0, 15, 0, 0},
};

// Alt with a letter or a digit: the code of the key's place on the classic keyboard.
constexpr std::string_view altRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm", "1234567890"};
constexpr uint8_t altRowFirstCodes[] = {16, 30, 44, 120};

}  // namespace

uint8_t NamedKeyCode(NamedKey key, KeyModifiers modifiers) {
  const NamedKeyCodes& row = namedKeyCodes[static_cast<size_t>(key)];
  if (modifiers.alt) return row.alt;
  if (modifiers.ctrl) return row.ctrl;
  if (modifiers.shift) return row.shift;
  return row.plain;
}

uint8_t AltLetterCode(char letterOrDigit) {
  for (size_t row = 0; row < std::size(altRows); ++row) {
    const size_t place = altRows[row].find(letterOrDigit);
    if (place != std::string_view::npos) return static_cast<uint8_t>(altRowFirstCodes[row] + place);
  }
  return 0;
}

size_t KeyPair(uint8_t second, uint8_t codes[2]) {
  if (second == 0) return 0;
  codes[0] = keyPairLead;
  codes[1] = second;
  return 2;
}
