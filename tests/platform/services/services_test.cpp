#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/log.h"
#include "platform/services/date_time.h"
#include "platform/services/file_system.h"
#include "platform/services/preferences.h"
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
    p.SetInt("gone", 3);
    p.DeleteKey("gone");
    ASSERT_TRUE(p.Flush());
  }
  Preferences p(file);
  EXPECT_EQ(p.GetInt("CUSTOM_PARAMETERS_SAVED"), 1);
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
  log::SetSink(std::move(old));
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_FALSE(p.HasKey("anything"));
  p.SetInt("x", 1);
  ASSERT_TRUE(p.Flush());
  EXPECT_EQ(*ReadFile(dir.path() / "preferences.json.unreadable"), "{ not json");
  EXPECT_EQ(Preferences(file).GetInt("x"), 1);
}

long FailAfterTenBytes(int fd, const void* data, unsigned long size) {
  static unsigned long written = 0;
  if (written >= 10) {
    errno = ENOSPC;
    return -1;
  }
  const unsigned long n = std::min(size, 10 - written);
  written += n;
  return ::write(fd, data, n);
}

TEST(FileSystem, AFailedWriteLeavesTheOldFileWhole) {
  test::TempDir dir;
  const auto file = dir.path() / "save.db";
  ASSERT_TRUE(WriteFileAtomically(file, "old content"));
  auto previous = SetWriteFunctionForTesting(FailAfterTenBytes);
  std::string error;
  EXPECT_FALSE(WriteFileAtomically(file, std::string(100, 'n'), &error));
  SetWriteFunctionForTesting(previous);
  EXPECT_NE(error.find("No space left"), std::string::npos) << error;
  EXPECT_EQ(*ReadFile(file), "old content");
  // No temporary file is left behind.
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.is_regular_file();
  EXPECT_EQ(files, 1u);
}

TEST(DateTime, TicksMatchTheSaveFileCountAndIsoTextRoundTrips) {
  // 739,971 days after 0001-01-01.
  const DateTime d = DateTime::FromCivil(2026, 12, 22);
  EXPECT_EQ(d.ticks, 739971LL * 86400 * DateTime::kTicksPerSecond);
  EXPECT_EQ(d.Date(), "2026-12-22");
  const auto parsed = DateTime::ParseIso("2024-02-29T23:59:58");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Iso(), "2024-02-29T23:59:58");
  EXPECT_EQ(parsed->AddSeconds(2).Date(), "2024-03-01");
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
  for (int i = 0; i < 60 * 31; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.Now().Date(), "2026-12-23");
}

}  // namespace
}  // namespace fennec
