#include "support/menu_content.h"

#include "platform/content/content.h"
#include "support/test_engine.h"

namespace fennec::test {

void WriteMenuContent(const std::filesystem::path& dir) {
  namespace fs = std::filesystem;
  fs::copy(DefaultContentDirectory(), dir,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  WriteText(dir, "build.json", R"({"scenes": ["MainMenu", "1", "4", "5", "6"]})");
  fs::copy_file(dir / "scenes" / "HeroLab.json", dir / "scenes" / "1.json",
                fs::copy_options::overwrite_existing);
  WriteText(dir, "scenes/4.json", R"({"objects": [{"name": "Level4"}]})");
  WriteText(dir, "scenes/5.json", "{ this is no scene");
}

}  // namespace fennec::test
