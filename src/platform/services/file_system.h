#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace fennec {

// The per-user folder where the game keeps its saves and preferences:
// $XDG_DATA_HOME/fennec, else ~/.local/share/fennec, else ./fennec-data.
std::filesystem::path DefaultDataDirectory();

// The most any input file is read, unless its reader asks for less.
inline constexpr size_t kMaxInputFileBytes = size_t{64} << 20;

// The whole file, or nullopt (with `error` set, starting with the path) when it cannot be
// read: a folder, or more than `maxBytes`. The limit holds for pipes and devices too,
// which are read only that far, so no input can grow without end.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error = nullptr,
                                    size_t maxBytes = kMaxInputFileBytes);

// "64 MiB", or a number of bytes when it is not a whole number of MiB: for messages.
std::string DescribeBytes(size_t bytes);

// What reading a whole file came to. Only Missing says that nothing is there; Failed
// is the system's or the disk's failure (no permission, an I/O error), and the file
// may well hold something.
struct FileRead {
  enum class Status : uint8_t { Read, Missing, TooLarge, Failed };
  Status status = Status::Failed;
  std::string bytes;  // Read: the file's bytes
  std::string error;  // otherwise: the path and why
};
// Reads `path` whole, refusing it unread when it holds more than `maxBytes`.
FileRead ReadWholeFile(const std::filesystem::path& path, size_t maxBytes = SIZE_MAX);

// Writes `bytes` so that `path` holds either its old content or all of the new one,
// whatever happens: a temporary file in the same folder, flushed to the disk, renamed
// over the old one, then the folder flushed. False (with `error` set) on failure:
// before the rename the old file is untouched and the temporary one removed; when
// only the folder could not be flushed after it, the new file is in place but may not
// survive a power cut, and the error says so.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                         std::string* error = nullptr);

// Whether a command may write the file a user named: an existing regular file, or a new
// name in a folder that exists (no folder is ever made for it); with `streams`, also an
// existing pipe or character device, such as /dev/stdout. False with `error` set otherwise.
bool CheckOutputFile(const std::filesystem::path& path, bool streams, std::string& error);

// Writes `bytes` where CheckOutputFile allows: a regular file or a new name atomically
// (WriteFileAtomically; through a link, to the file it leads to, so that the link stays
// one), a pipe or device in place. Every write and the close are checked; false with
// `error` set (starting with the path) on the first failure.
bool WriteOutputFile(const std::filesystem::path& path, std::string_view bytes, bool streams,
                     std::string& error);

// Copies `path` beside itself under the first free name of "<path><suffix>",
// "<path><suffix>.2", "<path><suffix>.3", ... (never over a file already there), and
// flushes the copy and the folder to the disk.
struct FileCopy {
  enum class Status : uint8_t { Copied, Missing, Failed };
  Status status = Status::Failed;
  std::filesystem::path copy;  // Copied: where
  std::string error;           // otherwise: the path and why
};
FileCopy KeepCopy(const std::filesystem::path& path, std::string_view suffix);

// The system calls the functions above make, each as POSIX has it, so that tests can
// fail any one of them (SetFileCallsForTesting).
struct FileCalls {
  int (*open)(const char* path, int flags, mode_t mode);
  int (*fstat)(int fd, struct stat* st);
  long (*read)(int fd, void* data, size_t size);
  long (*write)(int fd, const void* data, size_t size);
  int (*fchmod)(int fd, mode_t mode);
  int (*fsync)(int fd);
  int (*close)(int fd);
  int (*rename)(const char* from, const char* to);
  int (*unlink)(const char* path);
  int (*mkstemp)(char* pattern);
};
// The system's own calls.
const FileCalls& SystemFileCalls();
// Puts `calls` in use (nullptr: the system's own) and returns those in use before.
FileCalls SetFileCallsForTesting(const FileCalls* calls);

}  // namespace fennec
