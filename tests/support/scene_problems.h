#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace fennec {
class Engine;
}

namespace fennec::test {

// Loads a scene file and gives the messages of the problems it reported, in order.
std::vector<std::string> LoadSceneProblems(Engine& engine, const std::filesystem::path& file);

}  // namespace fennec::test
