#pragma once
// Which key codes a key press in the page queues, from the names the browser gives the key
// ("Enter", "ArrowUp", "z") and its place on the keyboard ("KeyZ", "Digit1").

#include <cstddef>
#include <cstdint>
#include <string_view>

// The modifiers of a key press, as bits.
inline constexpr int32_t keyShift = 1;
inline constexpr int32_t keyCtrl = 2;
inline constexpr int32_t keyAlt = 4;
inline constexpr int32_t keyAltGraph = 8;  // Ctrl and Alt are then the system's way to it

// The codes that the key press queues by itself, into `codes`: a key pair (0 and the key's
// code), a control code (Enter 13, Esc 27, Backspace 8, Tab 9, Ctrl with a letter), or nothing
// (0), in which case a key that types a character queues that character instead.
size_t TranslateKeyPress(std::string_view key, std::string_view place, int32_t modifiers,
                         uint8_t codes[2]);

// The character the key types: `key` when it names a single character, else empty.
std::string_view TypedCharacter(std::string_view key);
