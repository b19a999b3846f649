#pragma once
// The codes that keys without a character of their own queue, as a table both window layers
// read: each such key queues 0, then the code that names it with the modifiers held.

#include <cstddef>
#include <cstdint>

enum class NamedKey : uint8_t {
  f1,
  f2,
  f3,
  f4,
  f5,
  f6,
  f7,
  f8,
  f9,
  f10,
  f11,
  f12,
  home,
  up,
  pageUp,
  left,
  right,
  end,
  down,
  pageDown,
  insert,
  deleteKey,
  tab,  // only Shift+Tab gives a pair; Tab alone is the control code 9
};

struct KeyModifiers {
  bool shift;
  bool ctrl;
  bool alt;
};

// The second code of the pair `key` gives with `modifiers` (Alt over Ctrl over Shift); 0 when
// it gives none.
uint8_t NamedKeyCode(NamedKey key, KeyModifiers modifiers);

// The second code of the pair Alt gives with a letter or digit of the Latin keyboard; 0 for any
// other character.
uint8_t AltLetterCode(char letterOrDigit);

// Fills `codes` with the key pair for `second`: 2, or 0 when `second` is 0 (no pair).
size_t KeyPair(uint8_t second, uint8_t codes[2]);
