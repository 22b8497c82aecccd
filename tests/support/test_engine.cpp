/*
 * Gives tests a temporary folder, and an engine that keeps its data in one and is stepped by hand.
 */
#include "support/test_engine.h"

#include <cstdlib>
#include <fstream>

namespace fennec::test {

TempDir::TempDir() {
  // mkdtemp overwrites the X's in place, so it needs a writable string.
  std::string tmpl = (std::filesystem::temp_directory_path() / "fennec-test-XXXXXX").string();
  if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
  path_ = tmpl;
}

TempDir::~TempDir() {
  // With an error_code, a failed removal does not throw; an exception leaving a destructor would
  // end the program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

namespace {
EngineConfig ConfigFor(const std::filesystem::path& content, const std::filesystem::path& data, uint64_t seed,
                       std::optional<DateTime> now) {
  EngineConfig c;
  c.contentDir = content;
  c.dataDir = data;
  c.seed = seed;
  c.now = now;
  return c;
}
}  // namespace

// `data_` is declared before `engine_`, so the folder exists before the engine starts and outlives
// it.
TestEngine::TestEngine(std::filesystem::path contentDir, uint64_t seed, std::optional<DateTime> now)
    : engine_(ConfigFor(contentDir, data_.path(), seed, now)) {}

void TestEngine::Run(int frames, double dt) {
  for (int i = 0; i < frames; ++i) engine_.Frame(dt);
}

void WriteText(const std::filesystem::path& dir, const std::string& relative, const std::string& text) {
  const auto file = dir / relative;
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream closes at the end of this statement, so the file can be read on return.
  std::ofstream(file, std::ios::binary) << text;
}

}  // namespace fennec::test
