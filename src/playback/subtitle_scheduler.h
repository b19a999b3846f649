#pragma once
// Tick by tick, what the reader window shows while the clock runs.

#include <cstdint>
#include <optional>

// Draws the entry at currentIndex once it is due, or retires it at its end frame on a later
// tick; stops the clock when the table is used up.
void ShowDueSubtitle();

// The position at which ShowDueSubtitle next acts: the start frame of the awaited entry, or the
// end frame of the entry on screen; none once the table is used up.
std::optional<int32_t> AwaitedFrame();
