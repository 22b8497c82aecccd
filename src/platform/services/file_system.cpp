#include "platform/services/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace fennec {
namespace {

int SystemOpen(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
int SystemFstat(int fd, struct stat* st) { return ::fstat(fd, st); }
long SystemRead(int fd, void* data, size_t size) { return ::read(fd, data, size); }
long SystemWrite(int fd, const void* data, size_t size) { return ::write(fd, data, size); }
int SystemFchmod(int fd, mode_t mode) { return ::fchmod(fd, mode); }
int SystemFsync(int fd) { return ::fsync(fd); }
int SystemClose(int fd) { return ::close(fd); }
int SystemRename(const char* from, const char* to) { return ::rename(from, to); }
int SystemUnlink(const char* path) { return ::unlink(path); }
int SystemMkstemp(char* pattern) { return ::mkstemp(pattern); }

constexpr FileCalls kSystemCalls{SystemOpen,  SystemFstat, SystemRead,   SystemWrite,  SystemFchmod,
                                 SystemFsync, SystemClose, SystemRename, SystemUnlink, SystemMkstemp};
FileCalls gCalls = kSystemCalls;

// Copies are numbered up to this; a folder holding that many is left as it is.
constexpr int kMaxCopies = 100;
constexpr size_t kChunk = size_t{64} << 10;

std::string Why(const std::filesystem::path& path, const char* what, int err) {
  return path.string() + ": " + what + ": " + (err != 0 ? std::strerror(err) : "failed");
}

// Writes all of `size` bytes, as many calls as it takes; false with errno set.
bool WriteAll(int fd, const char* p, size_t size) {
  while (size > 0) {
    errno = 0;
    const long n = gCalls.write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (errno == 0) errno = EIO;
      return false;
    }
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// A rename or a new name in `dir` is durable only once the folder reaches the disk.
bool FlushFolder(const std::filesystem::path& dir) {
  const int fd = gCalls.open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool flushed = gCalls.fsync(fd) == 0;
  const int err = errno;
  gCalls.close(fd);
  errno = err;
  return flushed;
}

std::filesystem::path FolderOf(const std::filesystem::path& path) {
  return path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
}

}  // namespace

const FileCalls& SystemFileCalls() { return kSystemCalls; }

FileCalls SetFileCallsForTesting(const FileCalls* calls) {
  const FileCalls old = gCalls;
  gCalls = calls != nullptr ? *calls : kSystemCalls;
  return old;
}

std::filesystem::path DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
    return std::filesystem::path(xdg) / "fennec";
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    return std::filesystem::path(home) / ".local/share/fennec";
  return std::filesystem::current_path() / "fennec-data";
}

std::string DescribeBytes(size_t bytes) {
  constexpr size_t kMiB = size_t{1} << 20;
  if (bytes >= kMiB && bytes % kMiB == 0) return std::to_string(bytes / kMiB) + " MiB";
  return std::to_string(bytes) + " bytes";
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error, size_t maxBytes) {
  FileRead r = ReadWholeFile(path, maxBytes);
  if (r.status != FileRead::Status::Read) {
    // A pipe or a device tells no size: what was read of it is no size either.
    if (r.status == FileRead::Status::TooLarge)
      r.error = path.string() + ": larger than the limit of " + DescribeBytes(maxBytes);
    if (error != nullptr) *error = std::move(r.error);
    return std::nullopt;
  }
  return std::move(r.bytes);
}

FileRead ReadWholeFile(const std::filesystem::path& path, size_t maxBytes) {
  FileRead r;
  const int fd = gCalls.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (fd < 0) {
    const int err = errno;
    r.status = err == ENOENT ? FileRead::Status::Missing : FileRead::Status::Failed;
    r.error = path.string() + ": " + std::strerror(err);
    return r;
  }
  auto fail = [&](FileRead::Status status, std::string why) {
    gCalls.close(fd);
    r.status = status;
    r.error = std::move(why);
    r.bytes.clear();
    return std::move(r);
  };
  struct stat st {};
  if (gCalls.fstat(fd, &st) != 0) return fail(FileRead::Status::Failed, Why(path, "fstat", errno));
  if (S_ISDIR(st.st_mode)) return fail(FileRead::Status::Failed, path.string() + ": a folder, not a file");
  const auto tooLarge = [&](uintmax_t size) {
    return fail(FileRead::Status::TooLarge, path.string() + ": " + std::to_string(size) +
                                                " bytes, more than " + std::to_string(maxBytes));
  };
  if (st.st_size > 0 && static_cast<uintmax_t>(st.st_size) > maxBytes)
    return tooLarge(static_cast<uintmax_t>(st.st_size));
  // Read to the end rather than to the size seen: a file may grow or shrink meanwhile,
  // and some report no size at all. Each read up to the size asks for a byte more, so
  // that a file of the size it had ends with the next read of one byte.
  const size_t expected = st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0;
  for (;;) {
    const size_t at = r.bytes.size();
    if (at > maxBytes) return tooLarge(at);
    const size_t want = at <= expected ? expected - at + 1 : kChunk;
    r.bytes.resize(at + want);
    errno = 0;
    const long n = gCalls.read(fd, r.bytes.data() + at, want);
    if (n < 0 && errno == EINTR) {
      r.bytes.resize(at);
      continue;
    }
    if (n < 0) return fail(FileRead::Status::Failed, Why(path, "read", errno));
    r.bytes.resize(at + static_cast<size_t>(n));
    if (n == 0) break;
  }
  if (r.bytes.size() > maxBytes) return tooLarge(r.bytes.size());
  gCalls.close(fd);  // nothing read is lost by a failed close
  r.status = FileRead::Status::Read;
  return r;
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  auto failed = [&](std::string why) {
    if (error != nullptr) *error = std::move(why);
    return false;
  };
  std::error_code ec;
  const std::filesystem::path dir = FolderOf(path);
  std::filesystem::create_directories(dir, ec);
  std::string tmpl = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = gCalls.mkstemp(tmpl.data());
  if (fd < 0) return failed(Why(path, "cannot create a temporary file", errno));
  // Before the rename a failure removes the temporary file and leaves the old one be.
  auto fail = [&](const char* what, bool open) {
    const int err = errno;
    if (open) gCalls.close(fd);
    gCalls.unlink(tmpl.c_str());
    return failed(Why(path, what, err));
  };
  if (!WriteAll(fd, bytes.data(), bytes.size())) return fail("write", true);
  // mkstemp makes the file readable by its owner alone; a save is an ordinary file.
  if (gCalls.fchmod(fd, 0644) != 0) return fail("fchmod", true);
  if (gCalls.fsync(fd) != 0) return fail("fsync", true);
  if (gCalls.close(fd) != 0) return fail("close", false);
  if (gCalls.rename(tmpl.c_str(), path.c_str()) != 0) return fail("rename", false);
  if (!FlushFolder(dir))
    return failed(Why(
        path, "written, but its folder could not be flushed to the disk, so it may not survive a power cut",
        errno));
  return true;
}

namespace {

// Where the bytes for a named output go: a regular file is replaced whole (through a
// link, its target, so that the link stays one), and a pipe or device is written as it is.
struct OutputTarget {
  std::filesystem::path path;
  bool inPlace = false;
};

std::optional<OutputTarget> FindOutput(const std::filesystem::path& named, bool streams, std::string& error) {
  using std::filesystem::file_type;
  if (named.empty()) {
    error = "no file named";
    return std::nullopt;
  }
  std::error_code ec;
  OutputTarget target{named};
  if (std::filesystem::is_symlink(named, ec)) {
    // /dev/stdout, say: a link to a file, or to a pipe that has no path of its own.
    const std::filesystem::path resolved = std::filesystem::canonical(named, ec);
    if (!ec) target.path = resolved;
  }
  const std::filesystem::file_status status = std::filesystem::status(target.path, ec);
  switch (status.type()) {
    case file_type::regular:
      return target;
    case file_type::not_found: {
      if (std::filesystem::is_symlink(named, ec)) {
        error = named.string() + ": a link to nothing";
        return std::nullopt;
      }
      const std::filesystem::path dir = FolderOf(named);
      if (std::filesystem::is_directory(dir, ec)) return target;
      error = named.string() + ": the folder " + dir.string() +
              (std::filesystem::exists(dir, ec) ? " is not a folder" : " does not exist");
      return std::nullopt;
    }
    case file_type::directory:
      error = named.string() + ": a folder, not a file";
      return std::nullopt;
    case file_type::fifo:
    case file_type::character:
      if (!streams) break;
      target.inPlace = true;
      return target;
    default:
      if (ec) {
        error = named.string() + ": " + ec.message();
        return std::nullopt;
      }
      break;
  }
  error = named.string() + ": not a regular file; only a regular file or a new name in a folder is written";
  return std::nullopt;
}

}  // namespace

bool CheckOutputFile(const std::filesystem::path& path, bool streams, std::string& error) {
  return FindOutput(path, streams, error).has_value();
}

bool WriteOutputFile(const std::filesystem::path& path, std::string_view bytes, bool streams,
                     std::string& error) {
  const std::optional<OutputTarget> target = FindOutput(path, streams, error);
  if (!target) return false;
  if (!target->inPlace) {
    if (WriteFileAtomically(target->path, bytes, &error)) return true;
    // The message names the file the user gave, not where a link led.
    if (target->path != path && error.starts_with(target->path.string()))
      error.replace(0, target->path.string().size(), path.string());
    return false;
  }
  // A pipe or device cannot be replaced, only written; whatever it refuses is a failure.
  const int fd = gCalls.open(target->path.c_str(), O_WRONLY | O_CLOEXEC, 0);
  if (fd < 0) {
    error = path.string() + ": " + std::strerror(errno);
    return false;
  }
  if (!WriteAll(fd, bytes.data(), bytes.size())) {
    error = Why(path, "write", errno);
    gCalls.close(fd);
    return false;
  }
  if (gCalls.close(fd) != 0) {
    error = Why(path, "close", errno);
    return false;
  }
  return true;
}

FileCopy KeepCopy(const std::filesystem::path& path, std::string_view suffix) {
  FileCopy c;
  const int from = gCalls.open(path.c_str(), O_RDONLY | O_CLOEXEC, 0);
  if (from < 0) {
    const int err = errno;
    c.status = err == ENOENT ? FileCopy::Status::Missing : FileCopy::Status::Failed;
    c.error = Why(path, "cannot open it to keep a copy", err);
    return c;
  }
  int to = -1;
  for (int n = 1; n <= kMaxCopies && to < 0; ++n) {
    c.copy = path.string() + std::string(suffix) + (n > 1 ? "." + std::to_string(n) : "");
    to = gCalls.open(c.copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (to < 0 && errno != EEXIST) break;
  }
  if (to < 0) {
    const int err = errno;
    gCalls.close(from);
    c.error = err == EEXIST
                  ? path.string() + ": " + std::to_string(kMaxCopies) + " copies are kept aside already"
                  : Why(c.copy, "cannot create a copy", err);
    c.copy.clear();
    return c;
  }
  // A copy cut short must not stand for a whole one.
  auto fail = [&](const char* what, bool open) {
    const int err = errno;
    if (open) gCalls.close(to);
    gCalls.close(from);
    gCalls.unlink(c.copy.c_str());
    c.error = Why(c.copy, what, err);
    c.copy.clear();
    return std::move(c);
  };
  std::vector<char> buffer(kChunk);
  for (;;) {
    errno = 0;
    const long n = gCalls.read(from, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail("read", true);
    if (n == 0) break;
    if (!WriteAll(to, buffer.data(), static_cast<size_t>(n))) return fail("write", true);
  }
  if (gCalls.fsync(to) != 0) return fail("fsync", true);
  if (gCalls.close(to) != 0) return fail("close", false);
  gCalls.close(from);
  if (!FlushFolder(FolderOf(path))) {
    const int err = errno;
    gCalls.unlink(c.copy.c_str());
    c.error = Why(c.copy, "its folder could not be flushed to the disk", err);
    c.copy.clear();
    return c;
  }
  c.status = FileCopy::Status::Copied;
  return c;
}

}  // namespace fennec
