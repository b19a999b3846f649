#pragma once
// Which key codes a key press in the reader window queues.

#include <SDL_keyboard.h>

#include <cstddef>
#include <cstdint>

// The codes that a key press queues by itself, into `codes`: a key pair (0 and the key's code),
// a control code (Enter 13, Esc 27, Backspace 8, Tab 9, Ctrl with a letter), or nothing (0),
// in which case a character key queues the text it produces instead.
size_t TranslateKeyPress(SDL_Keycode key, SDL_Scancode scancode, uint16_t modifiers,
                         uint8_t codes[2]);
