#include "platform/services/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace fennec {
namespace {

long PosixWrite(int fd, const void* data, unsigned long size) { return ::write(fd, data, size); }

WriteFunction gWrite = PosixWrite;

void SetError(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
}

}  // namespace

WriteFunction SetWriteFunctionForTesting(WriteFunction f) {
  WriteFunction old = gWrite;
  gWrite = f != nullptr ? f : PosixWrite;
  return old;
}

std::filesystem::path DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
    return std::filesystem::path(xdg) / "fennec";
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    return std::filesystem::path(home) / ".local/share/fennec";
  return std::filesystem::current_path() / "fennec-data";
}

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SetError(error, path.string() + ": " + std::strerror(errno));
    return std::nullopt;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    SetError(error, path.string() + ": read failed");
    return std::nullopt;
  }
  return std::move(ss).str();
}

bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, std::string* error) {
  std::error_code ec;
  const std::filesystem::path dir = path.has_parent_path() ? path.parent_path() : ".";
  std::filesystem::create_directories(dir, ec);
  std::string tmpl = (dir / ("." + path.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(tmpl.data());
  if (fd < 0) {
    SetError(error, path.string() + ": cannot create a temporary file: " + std::strerror(errno));
    return false;
  }
  auto fail = [&](const char* what) {
    const int err = errno;
    ::close(fd);
    ::unlink(tmpl.c_str());
    SetError(error, path.string() + ": " + what + ": " + (err != 0 ? std::strerror(err) : "failed"));
    return false;
  };
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    errno = 0;
    const long n = gWrite(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail("write");
    p += n;
    left -= static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0) return fail("fsync");
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(tmpl.c_str());
    SetError(error, path.string() + ": close: " + std::strerror(err));
    return false;
  }
  ::chmod(tmpl.c_str(), 0644);
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(tmpl.c_str());
    SetError(error, path.string() + ": rename: " + std::strerror(err));
    return false;
  }
  // The rename is durable only once the folder itself reaches the disk.
  if (const int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

}  // namespace fennec
