#pragma once
// A file that appears whole or not at all, for kestrova-prep's output: its bytes go to a
// temporary beside the name that no one else sees (unnamed where the system allows it), which
// takes the name only once it is complete and on disk.

#include <string>
#include <string_view>

enum class OutputEnd { written, exists, failed };

// True when `name` exists, as anything: a dangling symbolic link counts.
bool OutputNameTaken(std::string_view name);

// Starts the file `name`, after removing from its folder the temporaries of runs that were killed
// before they could; false, with the system's reason ("Permission denied"), when the folder
// cannot take it.
bool OutputOpen(std::string_view name, std::string& reason);

// Appends `bytes`; false, with the system's reason ("No space left on device"), when they
// cannot be written.
bool OutputWrite(std::string_view bytes, std::string& reason);

// Puts the complete file in place, its mode following the umask, or, when `replace` lets it take
// the name of an existing file, that file's mode. `exists` when the name was taken meanwhile and
// `replace` is false; `failed` with the system's reason otherwise.
OutputEnd OutputFinish(bool replace, std::string& reason);

// Drops an unfinished file: nothing is left behind.
void OutputDiscard();
