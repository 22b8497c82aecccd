#pragma once

#include <filesystem>
#include <string>

namespace fennec::test {

// The project's content with a build list for the menus' tests:
//   "MainMenu", "1" (HeroLab standing in for story level 1), "4" (a scene with one
//   object, "Level4"), "5" (a file that is no scene), "6" (listed, with no file).
void WriteMenuContent(const std::filesystem::path& dir);

// The project's content with the build list "MainMenu", "1", the content's scene
// `stand_in` (a name of content/scenes/) standing in for story level 1.
void WriteContentWithLevel1(const std::filesystem::path& dir, const std::string& stand_in);

}  // namespace fennec::test
