#pragma once

#include <array>
#include <cstddef>

namespace fennec::test {

// Fails chosen system calls of the file functions (platform/services/file_system.h)
// while it lives, and counts every call made. One at a time: it replaces the calls
// the whole process uses.
class FileFaults {
 public:
  enum class Call { Open, Fstat, Read, Write, Fchmod, Fsync, Close, Rename, Unlink, Mkstemp, Count };
  static constexpr std::array<const char*, static_cast<size_t>(Call::Count)> kNames{
      "open", "fstat", "read", "write", "fchmod", "fsync", "close", "rename", "unlink", "mkstemp"};

  FileFaults();
  ~FileFaults();
  FileFaults(const FileFaults&) = delete;
  FileFaults& operator=(const FileFaults&) = delete;

  // The `nth` call (from 1, counted from now) of `call` fails with `error`; with
  // `onward`, so does every later one.
  void Fail(Call call, int nth, int error, bool onward = false);
  // Each write then writes only half of what it is given (at least a byte).
  void ShortWrites() { shortWrites_ = true; }
  // How many calls of `call` were made since the faults were created or last reset.
  int calls(Call call) const { return counts_[static_cast<size_t>(call)]; }
  void ResetCounts() { counts_ = {}; }

  // Whether the call about to be made fails; sets errno when it does. For the
  // replaced calls only.
  bool Fails(Call call);
  bool shortWrites() const { return shortWrites_; }

 private:
  std::array<int, static_cast<size_t>(Call::Count)> counts_{};
  Call failing_ = Call::Count;
  int nth_ = 0;
  int error_ = 0;
  bool onward_ = false;
  bool shortWrites_ = false;
};

}  // namespace fennec::test
