#pragma once

#include <filesystem>

namespace fennec::test {

// The project's content with a build list for the menus' tests:
//   "MainMenu", "1" (HeroLab standing in for story level 1), "4" (a scene with one
//   object, "Level4"), "5" (a file that is no scene), "6" (listed, with no file).
void WriteMenuContent(const std::filesystem::path& dir);

}  // namespace fennec::test
