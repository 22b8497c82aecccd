#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fennec {

// The per-user folder where the game keeps its saves and preferences:
// $XDG_DATA_HOME/fennec, else ~/.local/share/fennec, else ./fennec-data.
std::filesystem::path DefaultDataDirectory();

// The whole file, or nullopt (with `error` set) when it cannot be read.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr);

// Writes `bytes` so that `path` holds either its old content or all of the new one,
// whatever happens: a temporary file in the same folder, flushed to the disk, renamed
// over the old one, then the folder flushed. False (with `error` set) on failure, in
// which case the old file is untouched and the temporary one removed.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// Where WriteFileAtomically writes its bytes; tests replace it to fail part-way.
// Returns the number of bytes written or -1, like write(2).
using WriteFunction = long (*)(int fd, const void* data, unsigned long size);
WriteFunction SetWriteFunctionForTesting(WriteFunction f);

}  // namespace fennec
