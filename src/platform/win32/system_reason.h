#pragma once
// Why a system call failed, as Windows says it, for the user.

#include <windows.h>

#include <string>

// The system's message for `error` in UTF-8, without its closing full stop and line end
// ("Access is denied").
std::string SystemReason(DWORD error);
