/*
 * Checks the preference store, the file functions and the clock against real files in temporary
 * folders. The file tests make a chosen system call fail at its nth use through FileFaults, then
 * look at what the function returned, what the file now holds and which names are left in the
 * folder. Pipes, links and devices stand beside plain files, since reading and writing treat them
 * differently. The clock tests cover date arithmetic, parsing, and a set time that moves on with
 * the engine's frames.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/services/date_time.h"
#include "platform/services/file_system.h"
#include "platform/services/preferences.h"
#include "support/file_faults.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

TEST(Preferences, ValuesSurviveAFlushAndWrongTypesReadAsTheDefault) {
  test::TempDir dir;
  const auto file = dir.path() / "preferences.json";
  {
    Preferences p(file);
    p.SetInt("CUSTOM_PARAMETERS_SAVED", 1);
    p.SetFloat("CONTROL_JUMP_X", 0.25f);
    p.SetString("FREE_CRYSTALS_DATE", "2026-12-22");
    // Set and deleted before the flush, so the key must not turn up when the file is read again.
    p.SetInt("gone", 3);
    p.DeleteKey("gone");
    ASSERT_TRUE(p.Flush());
  }
  // The first store went out of scope above, so the values checked here come from the file and not
  // from memory.
  Preferences p(file);
  EXPECT_EQ(p.GetInt("CUSTOM_PARAMETERS_SAVED"), 1);
  // 0.25 is exact in binary, so plain equality holds after the trip through text.
  EXPECT_EQ(p.GetFloat("CONTROL_JUMP_X"), 0.25f);
  EXPECT_EQ(p.GetString("FREE_CRYSTALS_DATE"), "2026-12-22");
  EXPECT_FALSE(p.HasKey("gone"));
  EXPECT_EQ(p.GetFloat("CUSTOM_PARAMETERS_SAVED", -1), -1);  // an int is not a float
  EXPECT_EQ(p.GetInt("missing", 7), 7);
}

TEST(Preferences, AnUnreadableStoreReadsEmptyLogsOnceAndIsKeptAside) {
  test::TempDir dir;
  const auto file = dir.path() / "preferences.json";
  test::WriteText(dir.path(), "preferences.json", "{ not json");
  std::vector<std::string> errors;
  auto old = log::SetSink([&](log::Level l, std::string_view m) {
    if (l == log::Level::Error) errors.emplace_back(m);
  });
  Preferences p(file);
  // The earlier sink goes back as soon as the store is built: the one error counted therefore
  // comes from loading, and the lambda, which refers to a local vector, does not outlive it.
  log::SetSink(std::move(old));
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(p.HasKey("anything"));
  p.SetInt("x", 1);
  ASSERT_TRUE(p.Flush());
  // The unreadable text has moved to a side name, while the flush wrote a fresh store under the
  // usual one.
  EXPECT_EQ(*ReadFile(dir.path() / "preferences.json.unreadable"), "{ not json");
  EXPECT_EQ(Preferences(file).GetInt("x"), 1);
}

// Names in sorted order, because directory_iterator promises none and the tests compare whole
// lists.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

using Call = test::FileFaults::Call;

// Learns from a clean run how often a write makes each kind of call, then repeats the write once
// per call with that one failing. If a kind is used three times, it gets three runs; a kind never
// used gets none.
TEST(FileSystem, AWriteThatFailsAnywhereLeavesTheOldFileOrTheNewOneWhole) {
  test::TempDir dir;
  const auto file = dir.path() / "save.db";
  const std::string old = "old content", fresh(200, 'n');
  // The calls a write makes, counted once without faults.
  std::array<int, static_cast<size_t>(Call::Count)> made{};
  {
    ASSERT_TRUE(WriteFileAtomically(file, old));
    test::FileFaults faults;
    faults.ShortWrites();
    ASSERT_TRUE(WriteFileAtomically(file, fresh));
    for (size_t c = 0; c < made.size(); ++c) made[c] = faults.calls(static_cast<Call>(c));
  }
  // The short writes must really split the 200 bytes, or no run below would fail with part of the
  // new content already written.
  EXPECT_GT(made[static_cast<size_t>(Call::Write)], 1);
  int failures = 0, harmless = 0;
  for (size_t c = 0; c < made.size(); ++c) {
    for (int nth = 1; nth <= made[c]; ++nth) {
      const auto call = static_cast<Call>(c);
      SCOPED_TRACE(std::string(test::FileFaults::kNames[c]) + " #" + std::to_string(nth));
      // Every run starts from the old content again, so a new file left by the run before cannot
      // pass for this one's result.
      ASSERT_TRUE(WriteFileAtomically(file, old));
      std::string error;
      bool written = false;
      {
        // The faults are confined to this block, so the read that follows sees the disk through
        // working calls.
        test::FileFaults faults;
        faults.ShortWrites();
        faults.Fail(call, nth, EIO);
        written = WriteFileAtomically(file, fresh, &error);
      }
      // A missing file becomes "(none)", which matches neither content and so fails the check:
      // losing the file is not an allowed outcome.
      const std::string now = ReadFile(file).value_or("(none)");
      EXPECT_TRUE(now == old || now == fresh) << now;
      if (written) {
        // Closing the folder once it is flushed changes nothing.
        EXPECT_EQ(now, fresh);
        ++harmless;
      } else {
        // Only the folder's flush comes after the rename; its failure is reported too.
        EXPECT_NE(error.find("save.db: "), std::string::npos) << error;
        if (now == fresh) {
          EXPECT_NE(error.find("may not survive a power cut"), std::string::npos) << error;
        }
        ++failures;
      }
      // No temporary file may stay behind, whether the write succeeded or failed.
      EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"save.db"});
    }
  }
  // Guards the test itself: with few failures the faults would not be reaching the write, and more
  // than one harmless fault would mean that an error was swallowed.
  EXPECT_GT(failures, 8);
  EXPECT_LE(harmless, 1);
}

TEST(FileSystem, ReadingTellsAMissingFileFromOneTheSystemCannotRead) {
  test::TempDir dir;
  const auto file = dir.path() / "save.db";
  EXPECT_EQ(ReadWholeFile(file).status, FileRead::Status::Missing);
  ASSERT_TRUE(WriteFileAtomically(file, std::string(300'000, 'x')));
  FileRead whole = ReadWholeFile(file);
  ASSERT_EQ(whole.status, FileRead::Status::Read);
  EXPECT_EQ(whole.bytes.size(), 300'000u);
  // The limit is one byte below the size, and the result is empty bytes, not the first 299,999.
  const FileRead large = ReadWholeFile(file, 299'999);
  EXPECT_EQ(large.status, FileRead::Status::TooLarge);
  EXPECT_TRUE(large.bytes.empty());
  EXPECT_EQ(ReadWholeFile(dir.path()).status, FileRead::Status::Failed);
  struct Case {
    Call call;
    int error;
    const char* message;
  };
  // A file that exists but cannot be opened has to come back as Failed; as Missing it would look
  // the same as no file at all.
  const Case cases[] = {
      {Call::Open, EACCES, "save.db: Permission denied"},
      {Call::Open, EIO, "save.db: Input/output error"},
      {Call::Fstat, EIO, "save.db: fstat: Input/output error"},
      {Call::Read, EIO, "save.db: read: Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    test::FileFaults faults;
    faults.Fail(c.call, 1, c.error);
    const FileRead r = ReadWholeFile(file);
    EXPECT_EQ(r.status, FileRead::Status::Failed);
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    EXPECT_TRUE(r.bytes.empty());
    // Opens and closes must balance. When the open itself fails it is counted but leaves nothing
    // to close, so the comparison adds one for that case.
    EXPECT_EQ(faults.calls(Call::Open), faults.calls(Call::Close) + (c.call == Call::Open))
        << "no descriptor left open";
  }
}

TEST(FileSystem, CopiesKeptAsideAreNumberedAndNeverWrittenOver) {
  test::TempDir dir;
  const auto file = dir.path() / "save.db";
  EXPECT_EQ(KeepCopy(file, ".unreadable").status, FileCopy::Status::Missing);
  // The original is overwritten in each round, so the copies hold different texts and a reused
  // name would show up as lost content.
  for (const std::string content : {"first", "second", "third"}) {
    ASSERT_TRUE(WriteFileAtomically(file, content));
    const FileCopy c = KeepCopy(file, ".unreadable");
    ASSERT_EQ(c.status, FileCopy::Status::Copied) << c.error;
    EXPECT_EQ(ReadFile(c.copy), content);
  }
  EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"save.db", "save.db.unreadable",
                                                           "save.db.unreadable.2", "save.db.unreadable.3"}));
  EXPECT_EQ(ReadFile(dir.path() / "save.db.unreadable"), "first");

  // A copy that fails part-way is removed; the file and the earlier copies stay.
  for (Call call : {Call::Read, Call::Write, Call::Fsync, Call::Close}) {
    SCOPED_TRACE(test::FileFaults::kNames[static_cast<size_t>(call)]);
    test::FileFaults faults;
    faults.Fail(call, 1, EIO);
    const FileCopy c = KeepCopy(file, ".unreadable");
    EXPECT_EQ(c.status, FileCopy::Status::Failed);
    EXPECT_NE(c.error.find("Input/output error"), std::string::npos) << c.error;
    // Four names are the original and the three copies made above; a fifth would be a partial copy
    // left behind.
    EXPECT_EQ(FilesIn(dir.path()).size(), 4u);
  }
  EXPECT_EQ(ReadFile(file), "third");
}

TEST(FileSystem, ReadingStopsAtItsLimitForFilesPipesAndDevicesAndRefusesFolders) {
  test::TempDir dir;
  test::WriteText(dir.path(), "ten.txt", "0123456789");
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // Ten bytes fit in the pipe's buffer, so this write returns although nobody is reading yet.
  ASSERT_EQ(::write(ends[1], "0123456789", 10), 10);
  ::close(ends[1]);
  // This path opens the pipe's read end by name. A pipe has no size to ask for beforehand, so
  // going over the limit can be noticed only while reading. Reading also drains it, which is why
  // the table uses it once.
  const std::string pipe = "/dev/fd/" + std::to_string(ends[0]);
  struct Case {
    std::string path;
    size_t limit;
    const char* error;  // nullptr: read whole
  };
  const Case cases[] = {
      {(dir.path() / "ten.txt").string(), 10, nullptr},
      {(dir.path() / "ten.txt").string(), 9, "larger than the limit of 9 bytes"},
      {pipe, 9, "larger than the limit of 9 bytes"},
      {"/dev/zero", size_t{1} << 20, "larger than the limit of 1 MiB"},  // endless: read only that far
      {dir.path().string(), 100, "a folder, not a file"},
      {(dir.path() / "absent").string(), 100, "No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    const auto text = ReadFile(c.path, &error, c.limit);
    if (c.error == nullptr) {
      EXPECT_EQ(text, "0123456789") << error;
    } else {
      EXPECT_FALSE(text);
      EXPECT_EQ(error, c.path + ": " + c.error);
    }
  }
  ::close(ends[0]);
}

TEST(FileSystem, OutputsGoOnlyToRegularFilesNewNamesAndWhenAskedPipesAndDevices) {
  test::TempDir dir;
  const auto at = [&](const char* name) { return dir.path() / name; };
  test::WriteText(dir.path(), "old.txt", "old");
  test::WriteText(dir.path(), "linked.txt", "old");
  // A relative target is resolved from the link's own folder, so this points at the linked.txt
  // beside it.
  std::filesystem::create_symlink("linked.txt", at("link"));
  std::filesystem::create_symlink("nowhere", at("dangling"));
  // Devices through links of the test's own: whatever goes wrong, /dev is never touched.
  std::filesystem::create_symlink("/dev/full", at("full"));
  std::filesystem::create_symlink("/dev/null", at("null"));
  std::filesystem::create_directory(at("folder"));
  struct Case {
    const char* name;
    bool streams;
    const char* error;  // nullptr: written
  };
  // The same name with streams off and on shows that the flag alone admits a device. Writing to
  // /dev/full fails with "no space", so its second row gets past the check and reports the write
  // error.
  const Case cases[] = {
      {"old.txt", false, nullptr},
      {"new.txt", false, nullptr},
      {"link", false, nullptr},
      {"missing/new.txt", false, "the folder"},
      {"old.txt/new.txt", false, "is not a folder"},
      {"folder", true, ": a folder, not a file"},
      {"dangling", true, "a link to nothing"},
      {"null", false, "not a regular file"},
      {"null", true, nullptr},
      {"full", false, "not a regular file"},
      {"full", true, "write: No space left on device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.streams ? " (streams)" : ""));
    std::string error;
    const bool written = WriteOutputFile(at(c.name), "new", c.streams, error);
    EXPECT_EQ(written, c.error == nullptr) << error;
    if (c.error != nullptr) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  EXPECT_EQ(ReadFile(at("old.txt")), "new");
  EXPECT_EQ(ReadFile(at("new.txt")), "new");
  // Written through the link, which stays one.
  EXPECT_TRUE(std::filesystem::is_symlink(at("link")));
  EXPECT_EQ(ReadFile(at("linked.txt")), "new");
  // Still links: neither the refused nor the failed output put a regular file in their place.
  EXPECT_TRUE(std::filesystem::is_symlink(at("full")));
  EXPECT_TRUE(std::filesystem::is_symlink(at("dangling")));
  EXPECT_FALSE(std::filesystem::exists(at("missing")));  // no folder is made
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
}

TEST(FileSystem, APipeIsWrittenInPlaceAndAFailedWriteIsReported) {
  test::TempDir dir;
  const auto fifo = dir.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader first, so that opening it to write does not wait.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string error;
  ASSERT_TRUE(WriteOutputFile(fifo, "picture", true, error)) << error;
  // Zero-filled and longer than the seven bytes expected, so the text is terminated for the
  // comparison below.
  char got[16] = {};
  EXPECT_EQ(::read(reader, got, sizeof got), 7);
  EXPECT_STREQ(got, "picture");
  EXPECT_FALSE(CheckOutputFile(fifo, false, error));  // a save file never goes to a pipe
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  // Short writes go on to the end; a failing one, or a failing close, is the failure.
  for (const Call call : {Call::Write, Call::Close}) {
    SCOPED_TRACE(test::FileFaults::kNames[static_cast<size_t>(call)]);
    test::FileFaults faults;
    faults.ShortWrites();
    // Failing the third write means two short ones have already gone through, so the error must
    // surface part-way.
    faults.Fail(call, call == Call::Write ? 3 : 1, ENOSPC);  // a failed close says EIO, as Linux's may
    // The reader stays open, as writing to a pipe without one raises SIGPIPE, and 100 bytes fit in
    // the buffer without being read.
    EXPECT_FALSE(WriteOutputFile(fifo, std::string(100, 'n'), true, error));
    EXPECT_EQ(error, fifo.string() + (call == Call::Write ? ": write: No space left on device"
                                                          : ": close: Input/output error"));
  }
  ::close(reader);
}

TEST(DateTime, TicksMatchTheSaveFileCountAndIsoTextRoundTrips) {
  // 739,971 days after 0001-01-01.
  const DateTime d = DateTime::FromCivil(2026, 12, 22);
  EXPECT_EQ(d.ticks, 739971LL * 86400 * DateTime::kTicksPerSecond);
  EXPECT_EQ(d.Date(), "2026-12-22");
  const auto parsed = DateTime::ParseIso("2024-02-29T23:59:58");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Iso(), "2024-02-29T23:59:58");
  // Two seconds after 23:59:58 on a leap day crosses both midnight and the end of the month.
  EXPECT_EQ(parsed->AddSeconds(2).Date(), "2024-03-01");
  // In order: a leap day in a common year, month 13, hour 25, a word, and a trailing zone letter.
  for (const char* bad :
       {"2023-02-29", "2026-13-01", "2026-12-22T25:00", "yesterday", "2026-12-22T10:00:00Z"})
    EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
}

TEST(DateTime, ASetClockRunsOnWithTheEnginesRealTime) {
  EngineConfig config;
  test::TempDir data;
  config.dataDir = data.path();
  config.now = DateTime::ParseIso("2026-12-22T23:59:30");
  Engine engine(config);
  EXPECT_EQ(engine.Now().Iso(), "2026-12-22T23:59:30");
  engine.time().timeScale = 0;  // real time goes on regardless
  // 60 * 31 frames of 1/60 s make 31 s. From 23:59:30 that reaches 00:00:01 the next day, a second
  // past midnight, so rounding in the sum cannot change the date.
  for (int i = 0; i < 60 * 31; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.Now().Date(), "2026-12-23");
}

}  // namespace
}  // namespace fennec
