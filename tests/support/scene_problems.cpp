/*
 * Loads a scene into the given engine, collects what the loader reports and copies out only the
 * text of each problem.
 */
#include "support/scene_problems.h"

#include "platform/core/engine.h"

namespace fennec::test {

std::vector<std::string> LoadSceneProblems(Engine& engine, const std::filesystem::path& file) {
  std::vector<ReadContext::Problem> problems;
  engine.scenes().LoadSceneFile(file, &problems);
  std::vector<std::string> messages;
  for (const auto& p : problems) messages.push_back(p.message);
  return messages;
}

}  // namespace fennec::test
