#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/fennec_run.h"

namespace fennec {
namespace {

// The benchmark's arena, run by name through `fennec sim` for 600 frames of 1/50 s. Its
// figures hold only while the arena is what it claims to be: a hundred enemies of the
// three kinds, fifty shots and a hundred pickups, all going about their business (or
// lying) with nothing hit. So the
// composition is read from the scene itself, and every enemy and shot is watched.
constexpr int kFrames = 600;
constexpr double kShotSpeed = 12;  // m/s, as the hero's shooting gives its shots

struct Arena {
  std::map<std::string, int> kinds;  // template -> how many
  std::vector<std::string> enemies, shots, pickups;
};

Arena ReadArena() {
  std::ifstream in(std::string(FENNEC_CONTENT_DIR) + "/scenes/StressArena.json");
  const nlohmann::json scene = nlohmann::json::parse(in);
  Arena a;
  for (const auto& o : scene["objects"]) {
    const std::string kind = o.value("template", "");
    if (kind.empty() || kind == "Hero") continue;
    ++a.kinds[kind];
    const bool enemy = kind == "Slizen" || kind == "Watcher" || kind == "Bat";
    (enemy                            ? a.enemies
     : kind.starts_with("HeroBullet") ? a.shots
                                      : a.pickups)
        .push_back(o["name"].get<std::string>());
  }
  return a;
}

TEST(StressArena, HoldsAHundredEnemiesOfThreeKindsFiftyShotsAndAHundredPickups) {
  const Arena a = ReadArena();
  EXPECT_EQ(a.enemies.size(), 100u);
  EXPECT_EQ(a.shots.size(), 50u);
  EXPECT_EQ(a.pickups.size(), 100u);
  for (const char* kind : {"Slizen", "Watcher", "Bat", "HeroBulletRight", "HeroBulletLeft"})
    EXPECT_GE(a.kinds.count(kind) != 0 ? a.kinds.at(kind) : 0, 25) << kind;
}

TEST(StressArena, RunsByNameWithNothingHitAndEveryoneGoingOn) {
  const Arena a = ReadArena();
  std::string args = "--scene StressArena --frames " + std::to_string(kFrames) +
                     " --dt 0.02 --watch Hero:FenechStats.health.currentVal"
                     " --count EnemyDamage --count EnemyBlock --count FenechDamage";
  for (const std::string& e : a.enemies)
    args += " --watch '" + e + ":EnemyStats.health.currentVal' --watch '" + e + ":Transform.position.x'";
  for (const std::string& s : a.shots) args += " --watch '" + s + ":Transform.position.x'";
  for (const std::string& p : a.pickups) args += " --watch '" + p + ":DroppedItem.alreadyInPlayer'";
  const test::SimRun r = test::RunSim(args);
  ASSERT_EQ(r.lines.size(), static_cast<size_t>(kFrames));
  const size_t last = r.lines.size() - 1;

  EXPECT_EQ(r.Number(last, "Hero:FenechStats.health.currentVal"),
            r.Number(0, "Hero:FenechStats.health.currentVal"));
  for (const char* popUp : {"EnemyDamage", "EnemyBlock", "FenechDamage"}) {
    for (size_t i = 0; i < r.lines.size(); i += 50)
      EXPECT_EQ(r.Count(i, popUp), 0) << popUp << " at frame " << i;
  }
  for (const std::string& e : a.enemies) {
    SCOPED_TRACE(e);
    const std::string hp = e + ":EnemyStats.health.currentVal", x = e + ":Transform.position.x";
    EXPECT_EQ(r.Number(last, hp), r.Number(0, hp));
    // Patrolling a stretch of 2 m: it moves, and never chases anything out of it.
    double lo = r.Number(0, x), hi = lo;
    for (size_t i = 0; i < r.lines.size(); ++i) {
      lo = std::min(lo, r.Number(i, x));
      hi = std::max(hi, r.Number(i, x));
    }
    EXPECT_GT(hi - lo, 1.5);
    EXPECT_LT(hi - lo, 3);
  }
  for (const std::string& s : a.shots) {
    SCOPED_TRACE(s);
    const std::string x = s + ":Transform.position.x";
    ASSERT_FALSE(r.At(last, x).is_null()) << "the shot struck something";
    EXPECT_NEAR(std::abs(r.Number(last, x) - r.Number(0, x)) / (r.Time(last) - r.Time(0)), kShotSpeed, 1e-3);
  }
  for (const std::string& p : a.pickups)
    EXPECT_EQ(r.At(last, p + ":DroppedItem.alreadyInPlayer"), false) << p;
}

}  // namespace
}  // namespace fennec
