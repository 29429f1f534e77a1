#pragma once

#include <optional>
#include <string>
#include <string_view>

// Writes the bytes to the file, atomically (no partial file on any
// failure), or to standard output when there is no file or it is "-". A
// named pipe or a device is written in place. False with a
// message naming the file and the system's reason when that fails.
bool WriteOutput(const std::optional<std::string>& path, std::string_view bytes, std::string& error);
