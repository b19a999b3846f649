#pragma once
// Which key codes the reader window's key messages queue.

#include <cstddef>
#include <cstdint>

#include "platform/common/key_codes.h"

// The codes that a key going down queues by itself, into `codes`: a key pair for a named key
// (with the modifiers held) or, when `systemKey` (Alt held without Ctrl), for a letter or digit;
// otherwise nothing, and the character message that follows carries the key's code.
size_t TranslateKeyDown(unsigned virtualKey, KeyModifiers modifiers, bool systemKey,
                        uint8_t codes[2]);

// The code a key gives with Ctrl held and Alt not, into `codes`: a letter its control code
// (Ctrl+A 1), Enter, Esc, Backspace and Tab their own, any other key the code of `character`,
// the character it types without Ctrl (Ctrl+"+" is "+"). 0 when it gives none.
size_t TranslateCtrlKeyDown(unsigned virtualKey, wchar_t character, uint8_t codes[2]);

// The one character that the key types on the current layout with the keys held now, less Ctrl;
// 0 when it types none or more than one.
wchar_t CharacterWithoutCtrl(unsigned virtualKey, unsigned scanCode);

// The single-byte code of a typed character in the system's ANSI code page, into `code`; false
// when the code page lacks it or needs more than one byte for it.
bool TypedCharacterCode(wchar_t character, uint8_t& code);
