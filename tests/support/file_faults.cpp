/*
 * Makes chosen file operations fail on demand. While a FileFaults lives, its table of wrappers
 * stands in for the system calls; each wrapper asks Fails first and then either reports an error
 * or passes the call on. The wrappers are plain functions, so they reach the current object
 * through a global pointer.
 */
#include "support/file_faults.h"

#include <cerrno>

#include "platform/services/file_system.h"

namespace fennec::test {
namespace {

FileFaults* gFaults = nullptr;

using Call = FileFaults::Call;

const FileCalls& System() { return SystemFileCalls(); }

int Open(const char* path, int flags, mode_t mode) {
  return gFaults->Fails(Call::Open) ? -1 : System().open(path, flags, mode);
}
int Fstat(int fd, struct stat* st) { return gFaults->Fails(Call::Fstat) ? -1 : System().fstat(fd, st); }
long Read(int fd, void* data, size_t size) {
  return gFaults->Fails(Call::Read) ? -1 : System().read(fd, data, size);
}
long Write(int fd, const void* data, size_t size) {
  if (gFaults->Fails(Call::Write)) return -1;
  // A 10-byte write passes on 5 bytes; a single byte stays whole, as halving it would write
  // nothing and a retrying caller would never finish.
  if (gFaults->shortWrites() && size > 1) size /= 2;
  return System().write(fd, data, size);
}
int Fchmod(int fd, mode_t mode) { return gFaults->Fails(Call::Fchmod) ? -1 : System().fchmod(fd, mode); }
int Fsync(int fd) { return gFaults->Fails(Call::Fsync) ? -1 : System().fsync(fd); }
int Close(int fd) {
  // A failed close still releases the descriptor, as on Linux.
  const bool fails = gFaults->Fails(Call::Close);
  const int result = System().close(fd);
  if (!fails) return result;
  // Set after the real close, which may change errno itself.
  errno = EIO;
  return -1;
}
int Rename(const char* from, const char* to) {
  return gFaults->Fails(Call::Rename) ? -1 : System().rename(from, to);
}
int Unlink(const char* path) { return gFaults->Fails(Call::Unlink) ? -1 : System().unlink(path); }
int Mkstemp(char* pattern) { return gFaults->Fails(Call::Mkstemp) ? -1 : System().mkstemp(pattern); }

constexpr FileCalls kFaultyCalls{Open, Fstat, Read, Write, Fchmod, Fsync, Close, Rename, Unlink, Mkstemp};

}  // namespace

FileFaults::FileFaults() {
  // The pointer is set before the table goes in, and cleared after it comes out, because the
  // wrappers use it unchecked.
  gFaults = this;
  SetFileCallsForTesting(&kFaultyCalls);
}

FileFaults::~FileFaults() {
  SetFileCallsForTesting(nullptr);
  gFaults = nullptr;
}

void FileFaults::Fail(Call call, int nth, int error, bool onward) {
  failing_ = call;
  // Counted from now: after 3 calls of this kind, an nth of 1 picks call 4. A later Fail replaces
  // the earlier one.
  nth_ = counts_[static_cast<size_t>(call)] + nth;
  error_ = error;
  onward_ = onward;
}

bool FileFaults::Fails(Call call) {
  const int n = ++counts_[static_cast<size_t>(call)];
  if (call != failing_ || (onward_ ? n < nth_ : n != nth_)) return false;
  errno = error_;
  return true;
}

}  // namespace fennec::test
