#pragma once
// Saves a file whole or not at all: the bytes go to a new file beside the target,
// every write, the flush to disk and the close are checked, and only a complete
// file is renamed over the target. A failed save leaves the old file as it was.
// The rename replaces a symbolic link at the path itself, so a save never writes
// through a link someone else planted in a shared folder.
#include <string>
#include <string_view>

namespace lab {

// Empty when `bytes` are at `path`; otherwise why not, naming the call and the
// file, as in "write(/media/usb/.trace.vcd.1a2b3c): No space left on device".
std::string SaveAtomically(const std::string& path, std::string_view bytes);

} // namespace lab
