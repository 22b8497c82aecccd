/*
 * Checks font lookup and the render settings it depends on. RenderSettings::Read turns
 * project.json into layers and font names, collecting problems instead of failing, and FontCache
 * resolves a name to a face through those settings. The Fonts helper joins an engine, the
 * settings, a small offscreen target and the cache, and sets the cache's target before a test uses
 * it.
 */
#include "platform/draw/font_cache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/draw/offscreen_target.h"
#include "platform/draw/render_settings.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// The fonts of one content folder, drawing on a small picture.
struct Fonts {
  explicit Fonts(const std::filesystem::path& content = DefaultContentDirectory())
      : engine(content),
        settings(RenderSettings::Read(content / "project.json", problems)),
        cache(engine->content(), settings) {
    cache.SetTarget(target.renderer());
  }
  // Takes the target away while its renderer still exists, since this body runs before the members
  // are destroyed.
  ~Fonts() { cache.SetTarget(nullptr); }
  test::TestEngine engine;
  // Must stay above settings: members are initialised in declaration order, and Read fills this
  // list while settings is being built.
  std::vector<ReadContext::Problem> problems;
  RenderSettings settings;
  OffscreenTarget target{8, 8};
  FontCache cache;
};

TEST(FontCache, TheGamesFontsCarryLatinCyrillicAndArabicPresentationForms) {
  Fonts fonts;
  EXPECT_TRUE(fonts.problems.empty());
  // Ж; the lam-alef ligature and a final beh, as ShapeRightToLeft writes Arabic.
  for (const char* name : {"Hobo", "HoboCyr", "Sans", ""}) {
    SCOPED_TRACE(name);
    const FontCache::Face face = fonts.cache.FaceOf(name, 24);
    ASSERT_GE(face.font, 0);
    EXPECT_GT(face.lineHeight, 20);
    for (char32_t c : {U'A', U'\u0416', U'\uFEFB', U'\uFE90'})
      EXPECT_TRUE(fonts.cache.Provides(face, c)) << int(c);
    EXPECT_GT(fonts.cache.GlyphOf(face, U'\u0416').advance, 0);
  }
}

TEST(FontCache, AFontFromTheContentIsUsedAndAMissingOneFallsBackOnce) {
  test::TempDir content;
  test::WriteText(content.path(), "project.json", R"({"rendering": {"fonts": {
      "Mono": "OwnMono.ttf", "Lost": "NoSuchFont.ttf", "Sans": "DejaVuSans.ttf"}}})");
  std::filesystem::create_directories(content.path() / "fonts");
  // This overload throws when the system lacks the font, so the test fails here and not at a width
  // check.
  std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf",
                             content.path() / "fonts" / "OwnMono.ttf");
  std::vector<std::string> lines;
  // Set before Fonts is built and put back after it is gone, so font lines from its whole life are
  // caught. The lambda refers to the local lines, so it must not outlive this test.
  const auto previous = log::SetSink([&](log::Level, std::string_view line) {
    if (line.find("font") != std::string_view::npos) lines.emplace_back(line);
  });
  {
    Fonts fonts(content.path());
    // A narrow and a wide letter advance equally in a fixed-width font, which tells OwnMono from
    // the others.
    auto same = [&](std::string_view font) {
      const FontCache::Face f = fonts.cache.FaceOf(font, 20);
      return fonts.cache.GlyphOf(f, U'i').advance == fonts.cache.GlyphOf(f, U'W').advance;
    };
    EXPECT_TRUE(same("Mono"));  // the content's own file, a fixed-width font
    EXPECT_FALSE(same("Sans"));
    EXPECT_FALSE(same("Lost"));  // the fallback
    // Asked twice, so that the single logged line checked below shows the missing file is reported
    // once.
    EXPECT_FALSE(same("Lost"));
    EXPECT_FALSE(same("Unlisted"));  // the default font
  }
  log::SetSink(previous);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("NoSuchFont.ttf"), std::string::npos) << lines[0];
}

TEST(RenderSettings, BadEntriesAreReportedAndLeftOut) {
  test::TempDir dir;
  struct Case {
    const char* rendering;
    size_t problems;
    std::vector<std::string> layers;
    std::string defaultFont;
  };
  // Good entries beside a bad one stay. In the second case the 3 and the repeated "Back" make 2
  // problems and leave one layer; a sortingLayers of the wrong kind leaves the default list.
  const Case cases[] = {
      {R"({"sortingLayers": ["Back", "Default", "Front"], "defaultFont": "Hobo"})",
       0,
       {"Back", "Default", "Front"},
       "Hobo"},
      {R"({"sortingLayers": ["Back", 3, "Back"]})", 2, {"Back"}, "Sans"},
      {R"({"sortingLayers": "Back", "fonts": [1], "defaultFont": 2})", 3, {"Default"}, "Sans"},
      {R"({"fonts": {"Hobo": "", "Sans": 4}})", 2, {"Default"}, "Sans"},
      {R"("everything")", 1, {"Default"}, "Sans"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rendering);
    test::WriteText(dir.path(), "project.json", std::string(R"({"rendering": )") + c.rendering + "}");
    std::vector<ReadContext::Problem> problems;
    const RenderSettings s = RenderSettings::Read(dir.path() / "project.json", problems);
    EXPECT_EQ(problems.size(), c.problems);
    EXPECT_EQ(s.sortingLayers, c.layers);
    EXPECT_EQ(s.defaultFont, c.defaultFont);
    EXPECT_TRUE(s.fonts.empty());
  }
  std::vector<ReadContext::Problem> problems;
  const RenderSettings none = RenderSettings::Read(dir.path() / "missing.json", problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(none.FontFile("Hobo"), RenderSettings::kFallbackFontFile);
}

TEST(RenderSettings, SortingLayersCountBackToFrontWithUnknownNamesAsDefault) {
  RenderSettings s;
  s.sortingLayers = {"Background", "Default", "Forground"};
  EXPECT_EQ(s.SortingLayerIndex("Background"), 0);
  EXPECT_EQ(s.SortingLayerIndex("Forground"), 2);
  EXPECT_EQ(s.SortingLayerIndex("Nowhere"), 1);
  // Without a "Default" layer, an unknown name falls to index 0.
  s.sortingLayers = {"Back", "Front"};
  EXPECT_EQ(s.SortingLayerIndex("Nowhere"), 0);
}

}  // namespace
}  // namespace fennec
