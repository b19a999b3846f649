#pragma once
// What the reader window's key events and close button queue, alike on every layer.

#include <cstddef>
#include <cstdint>

#include "platform/common/key_buffer.h"

// The window's key buffer, filled by its key events.
KeyBuffer& WindowKeys();

// A window just opened: an empty buffer and no close request; a window gone: a closed buffer.
void OpenWindowKeys();
void CloseWindowKeys();

// Queues the codes a key press gives; when it gives any, the character it types next is dropped
// (Alt+Z is no "z", Shift+Tab no Tab).
void QueueKeyPress(const uint8_t* codes, size_t count);
// Queues the codes of a typed character, unless its key press queued codes of its own.
void QueueTypedCharacter(const uint8_t* codes, size_t count);
// Whether the character now typed is to be dropped; QueueTypedCharacter asks it, and a layer
// whose characters repeat asks it once for all repeats.
bool DropTypedCharacter();

// The close button leaves the window open: it raises the request and queues its key pair.
void RequestClose();
bool WindowCloseRequested();
