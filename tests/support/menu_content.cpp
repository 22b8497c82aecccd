/*
 * Builds content folders for tests by copying the default content, then replacing the build list
 * and some scenes in the copy.
 */
#include "support/menu_content.h"

#include "platform/content/content.h"
#include "support/test_engine.h"

namespace fennec::test {
namespace {

namespace fs = std::filesystem;

void CopyContentWithLevel1(const fs::path& dir, const std::string& stand_in) {
  fs::copy(DefaultContentDirectory(), dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::copy_file(dir / "scenes" / (stand_in + ".json"), dir / "scenes" / "1.json",
                fs::copy_options::overwrite_existing);
}

}  // namespace

void WriteContentWithLevel1(const fs::path& dir, const std::string& stand_in) {
  CopyContentWithLevel1(dir, stand_in);
  WriteText(dir, "build.json", R"({"scenes": ["MainMenu", "1"]})");
}

void WriteMenuContent(const fs::path& dir) {
  CopyContentWithLevel1(dir, "HeroLab");
  // Replaces any copied build list, so it must come after the copy.
  WriteText(dir, "build.json", R"({"scenes": ["MainMenu", "1", "4", "5", "6"]})");
  WriteText(dir, "scenes/4.json", R"({"objects": [{"name": "Level4"}]})");
  WriteText(dir, "scenes/5.json", "{ this is no scene");
}

}  // namespace fennec::test
