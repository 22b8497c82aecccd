/*
 * Pins down the hero's stat arithmetic and the side effects of hits, pick-ups and deaths, with
 * expected numbers worked out by hand. The tests that need a hero build a HeroScene, write the
 * saved fields, and then call Begin(), which turns the save into live stats; a saved field set
 * later would miss that step. After that they call the stats directly and read back bars, flags,
 * pop-up texts, animator triggers and sounds. Time passes just through engine.Run(), at 60 frames
 * to the second, so timed effects are given as frame counts. Table-driven tests make a new scene
 * for each row, so health lost or a hit window opened in one row can't leak into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "flow/level_goals.h"
#include "hero/hero_fixture.h"
#include "menus/start_options.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shared/prefab_manager.h"

namespace fennec {
namespace {

using test::HeroScene;

TEST(FenechStats, ExperienceTablesFollowTheCurveWithHalvesToEven) {
  // The expected spans fit a growth of 1.25 per level, rounded to tens with halves going to the
  // even ten: 500 gives 625, so 62.5 becomes 62 and the span 620; 620 gives 775, so 77.5 becomes
  // 78 and the span 780. Rounding halves up would already break the third entry.
  const std::vector<int> spans(FenechStats::LevelExpLimits().begin(),
                               FenechStats::LevelExpLimits().begin() + 6);
  const std::vector<int> sums(FenechStats::LevelFullExpLimits().begin(),
                              FenechStats::LevelFullExpLimits().begin() + 6);
  EXPECT_EQ(spans, (std::vector<int>{400, 500, 620, 780, 980, 1220}));  // 62.5 rounds to 62
  EXPECT_EQ(sums, (std::vector<int>{400, 900, 1520, 2300, 3280, 4500}));
  EXPECT_EQ(FenechStats::LevelExpLimits().size(), 50u);
  // The last total has to be the one before it plus the last span, which catches a running sum
  // that stops short or is off by one at the end of the table.
  EXPECT_EQ(FenechStats::LevelFullExpLimits().back(),
            FenechStats::LevelFullExpLimits()[48] + FenechStats::LevelExpLimits()[49]);
}

TEST(FenechStats, TheExperienceBarShowsProgressWithinTheLevel) {
  struct Row {
    float full;
    float value, max;
  };
  // The rows sit on both sides of a threshold. A total equal to the limit already belongs to the
  // next level: 400 shows 0 of 500, and 900, which is 400 + 500, shows 0 of 620.
  for (const Row& r : {Row{399, 399, 400}, Row{400, 0, 500}, Row{899, 499, 500}, Row{900, 0, 620}}) {
    HeroScene s;
    s.saved().FullExperience = r.full;
    s.Begin();
    EXPECT_EQ(s.stats.experience.CurrentVal(), r.value) << r.full;
    EXPECT_EQ(s.stats.experience.MaxValue(), r.max) << r.full;
  }
}

TEST(FenechStats, GainingPastTwoThresholdsGivesTwoPoints) {
  HeroScene s;
  s.saved().FullExperience = 300;
  s.Begin();
  Text& label = s.engine->CreateObject("Exp").AddComponent<Text>();
  s.stats.ExpText = &label;
  // 300 + 1200 = 1500 passes the totals 400 and 900 in one call, hence two points, and leaves 1500
  // - 900 = 600 in a level of 620. Handling a single threshold per call would lose a point.
  s.stats.GetExperience(1200);
  EXPECT_EQ(s.stats.LevelUpPoints, 2);
  EXPECT_EQ(s.stats.experience.CurrentVal(), 600);
  EXPECT_EQ(s.stats.experience.MaxValue(), 620);
  EXPECT_EQ(label.text, "exp 600/620");
  s.stats.GetExperience(10);  // within the level: the bar just moves
  EXPECT_EQ(s.stats.experience.CurrentVal(), 610);
  EXPECT_EQ(s.stats.LevelUpPoints, 2);
}

TEST(FenechStats, TheDifficultyExponentFollowsCompletionsCrystalsAndTheAdventureChoice) {
  struct Row {
    int completions;
    float crystals;
    int ads;
    int exponent;
  };
  // The rows fit twice the completions, plus a step from the crystals, less the ads, with a floor
  // of -1. Two completions and 250 crystals give 4 + 2 = 6; one completion, 150 crystals and two
  // ads give 2 + 1 - 2 = 1; 20 crystals and three ads would give -4 and stop at -1.
  const Row story[] = {{0, 50, 0, 0},  {0, 20, 0, -1}, {2, 250, 0, 6}, {0, 100, 0, 1},
                       {0, 300, 0, 3}, {1, 35, 0, 2},  {0, 20, 3, -1}, {1, 150, 2, 1}};
  for (const Row& r : story) {
    HeroScene s;
    s.CompletedBefore(r.completions);
    s.saved().FullCrystals = r.crystals;
    s.Begin();
    // Set after Begin() and still counted, because the exponent is worked out when it is asked
    // for.
    s.stats.videoAdsCount = r.ads;
    EXPECT_EQ(s.stats.ExponentOfDifficulty(), r.exponent) << r.completions << " completions, " << r.crystals;
  }
  HeroScene s;
  auto& menu = s.engine->CreateObject("Menu").AddComponent<StartOptions>();
  menu.AdventureLevelComplexity = 3;
  // In an adventure the exponent comes from the menu's complexity instead of completions and
  // crystals, so the game type and the menu have to be in place first.
  SaveGameManager::Instance().CurrentGameType = GameType::ADVENTURE;
  s.Begin();
  EXPECT_EQ(s.stats.ExponentOfDifficulty(), 4);
}

TEST(FenechStats, DamageNumbersScaleWithSkillsItemsAndDifficulty) {
  HeroScene s;
  s.CompletedBefore(0);
  s.saved().FullCrystals = 50;  // exponent 0
  s.saved().AttackPoints = 5;
  s.Begin();
  EXPECT_EQ(s.stats.FenechAttackDamageToShow(), 25);
  EXPECT_EQ(s.stats.FenechAttackDamageToAply(), 25);
  s.stats.bonusDamage = true;
  EXPECT_EQ(s.stats.FenechAttackDamageToShow(), 35);
  s.stats.bonusDamage = false;
  s.stats.item3 = true;
  EXPECT_EQ(s.stats.FenechMagicDamageToShow(), 18);   // R(17.6)
  // The second factor acts on the number already rounded: 17.6 becomes 18, and 18 × 1.1 = 19.8
  // becomes 20. Without the rounding in between, 17.6 × 1.1 = 19.36 would give 19.
  EXPECT_EQ(s.stats.FenechMagicDamageToApply(), 20);  // R(19.8): the factor acts twice
  s.CompletedBefore(1);                               // exponent 2
  EXPECT_EQ(s.stats.ExponentOfDifficulty(), 2);
  // Harder games weaken the hero's blows by 0.85 per step of the exponent; two steps make 0.7225,
  // and 25 × 0.7225 = 18.06.
  EXPECT_EQ(s.stats.FenechAttackDamageToAply(), 18);  // R(25 × 0.7225)
}

TEST(FenechStats, AHitIsScaledByTheExponentAndOpensTheWindow) {
  struct Row {
    int completions;
    float crystals;
    float lost;  // by a hit of 25
  };
  // exponents 0, 2, -1 and 6: 25, R(30.25), R(22.73), R(44.29)
  for (const Row& r : {Row{0, 50, 25}, Row{1, 50, 30}, Row{0, 20, 23}, Row{2, 250, 44}}) {
    HeroScene s;
    s.CompletedBefore(r.completions);
    s.saved().FullCrystals = r.crystals;
    s.Begin();
    // The damage taken grows by 1.1 per step of the exponent and is then rounded, so a negative
    // exponent softens the hit: 25 / 1.1 = 22.73 costs 23. The pop-up has to show this scaled
    // amount, not the 25 passed in.
    s.stats.TakeDamage(25, 0, false);
    EXPECT_EQ(s.stats.health.CurrentVal(), 100 - r.lost) << r.completions << " " << r.crystals;
    EXPECT_EQ(s.PopUps("FenechDamage"), (std::vector<std::string>{std::to_string(static_cast<int>(r.lost))}));
    EXPECT_TRUE(s.stats.Immortal);
    s.stats.TakeDamage(25, 0, false);  // inside the window
    EXPECT_EQ(s.stats.health.CurrentVal(), 100 - r.lost);
  }
  HeroScene s;
  s.Begin();
  s.stats.TakeDamage(0, 0, false);
  // A negative amount must not heal, and neither call may open the window, or a harmless touch
  // would shield the hero from the next real hit.
  s.stats.TakeDamage(-5, 0, false);
  EXPECT_EQ(s.stats.health.CurrentVal(), 100);
  EXPECT_FALSE(s.stats.Immortal);
}

TEST(FenechStats, CountsFromASaveAtTheLimitsOf32BitsHoldThereInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int32_t>::max();
  constexpr int kMin = std::numeric_limits<int32_t>::min();
  struct Row {
    const char* what;
    int completions;
    float crystals;
    int ads;
    int exponent;
  };
  // Twice 2^30 completions would wrap to the easiest difficulty.
  const Row story[] = {
      {"2^30 completions", 1 << 30, 300, 0, kMax},
      {"the most completions", kMax, 20, 0, kMax},
      {"the most completions, the fewest ads", kMax, 300, kMin, kMax},
      {"the fewest ads", 0, 50, kMin, kMax},
      {"the most ads", 0, 50, kMax, -1},
  };
  for (const Row& r : story) {
    SCOPED_TRACE(r.what);
    HeroScene s;
    s.CompletedBefore(r.completions);
    s.saved().FullCrystals = r.crystals;
    s.Begin();
    s.stats.videoAdsCount = r.ads;
    EXPECT_EQ(s.stats.ExponentOfDifficulty(), r.exponent);
  }
  // The adventure exponent has no floor at -1, unlike the story's: the lowest complexity stays at
  // kMin.
  for (const auto& [complexity, exponent] : {std::pair{kMax, kMax}, std::pair{kMin, kMin}}) {
    HeroScene s;
    s.engine->CreateObject("Menu").AddComponent<StartOptions>().AdventureLevelComplexity = complexity;
    SaveGameManager::Instance().CurrentGameType = GameType::ADVENTURE;
    s.Begin();
    EXPECT_EQ(s.stats.ExponentOfDifficulty(), exponent) << complexity;
  }

  HeroScene s;
  // One life comes on top of the additional ones, so this save asks for kMax + 1 lives.
  s.saved().AdditionalLives = kMax;
  s.saved().LevelUpPoints = kMax - 1;
  s.saved().HealthPoints = 2;
  s.saved().EnergyPoints = kMax;
  s.saved().MagicPoints = kMax;
  s.Begin();
  auto& goals = s.engine->CreateObject("Goals").AddComponent<LevelGoals>();
  s.engine.Run(1);
  EXPECT_EQ(s.stats.MaxLives(), kMax);
  EXPECT_EQ(s.stats.CurrentLives(), kMax);
  goals.PickedCrystals = kMax;
  goals.crystalsPickedNow = kMax;
  s.stats.GetCrystals(1);
  EXPECT_EQ(goals.PickedCrystals, kMax);
  EXPECT_EQ(goals.crystalsPickedNow, kMax);
  s.stats.GetExperience(400);  // a level up, one point more than the most
  EXPECT_EQ(s.stats.LevelUpPoints, kMax);
  s.stats.AddMaxHealth(0, kMax);
  EXPECT_EQ(s.stats.HealthPoints, kMax);
  // The reset hands spent points back to a pool that is already full, so the refund must stop at
  // kMax while the skills still go to 0.
  s.stats.ResetSkillsAndSave();
  EXPECT_EQ(s.stats.LevelUpPoints, kMax);
  EXPECT_EQ(s.stats.HealthPoints, 0);
  EXPECT_EQ(s.stats.EnergyPoints, 0);
  EXPECT_EQ(s.saved().LevelUpPoints, kMax);
  EXPECT_EQ(s.stats.health.MaxValue(), 100);
}

TEST(FenechStats, AHitShakesTheCameraWithOrWithoutItsPopUp) {
  for (bool template_ : {true, false}) {
    SCOPED_TRACE(template_ ? "with its pop-up" : "without a pop-up template");
    HeroScene s;
    GameObject& camera = s.engine->CreateObject("MainCamera");
    camera.AddComponent<Camera>();
    camera.transform().SetPosition({0, 0, -10});
    s.Begin();
    if (!template_) PrefabManager::Instance()->FenechDamage = nullptr;
    s.stats.TakeDamage(10, 0, false);
    EXPECT_EQ(s.PopUps("FenechDamage").size(), template_ ? 1u : 0u);
    // The largest distance over five frames is kept, because a shake may swing back close to the
    // resting place in any single frame.
    float moved = 0;
    for (int frame = 0; frame < 5; ++frame) {
      moved = std::max(moved, Vector3::Distance(camera.transform().position(), {0, 0, -10}));
      s.engine.Run(1);
    }
    EXPECT_GT(moved, 0.001f);
    EXPECT_EQ(s.stats.health.CurrentVal(), 90);
  }
}

TEST(FenechStats, ItemFourTakesATenthAndPopsTheBlock) {
  HeroScene s;
  s.CompletedBefore(0);
  s.saved().FullCrystals = 50;
  s.saved().Item4 = true;
  s.Begin();
  // A tenth of 20 is 2, which goes to the block pop-up; the other 18 reach health and the damage
  // pop-up, so the two numbers add up to the hit.
  s.stats.TakeDamage(20, 0, false);
  EXPECT_EQ(s.stats.health.CurrentVal(), 82);
  EXPECT_EQ(s.PopUps("EnemyBlock"), (std::vector<std::string>{"2"}));
  EXPECT_EQ(s.PopUps("FenechDamage"), (std::vector<std::string>{"18"}));
}

TEST(FenechStats, UnderTheImmortalityPotionAHitOnlyFlashesAndSounds) {
  HeroScene s;
  s.CompletedBefore(0);
  s.saved().FullCrystals = 50;
  s.Begin();
  s.stats.normalTexture = "fox";
  s.stats.DamageTexture = "fox-hit";
  s.stats.UsedImmortal = true;
  s.engine.Run(1);  // leave the first state's entry behind
  // Silence serves as a marker: playing the sound sets a volume of at least 0.8, so a later
  // nonzero value proves that it was played.
  s.controller.hurtSound->volume = 0;
  s.stats.TakeDamage(30, 0, false);
  EXPECT_EQ(s.stats.health.CurrentVal(), 100);
  EXPECT_TRUE(s.PopUps("FenechDamage").empty());
  EXPECT_FALSE(s.stats.Immortal);
  EXPECT_FALSE(s.animator.GetBool("Damaged"));
  EXPECT_EQ(s.stats.rend->material.mainTexture, "fox-hit");
  EXPECT_GE(s.controller.hurtSound->volume, 0.8f);  // the hurt sound was played, at a random volume
  // Six frames are 0.1 s exactly, so a seventh makes sure that the time has run out.
  s.engine.Run(7);                                  // 0.1 s of game time later the skin returns
  EXPECT_EQ(s.stats.rend->material.mainTexture, "fox");
}

TEST(FenechStats, AnOrdinaryHitTriggersTheReactionOnlyFromIdle) {
  HeroScene s;
  s.Begin();
  s.engine.Run(1);
  s.controller.hurtSound->volume = 0;
  s.stats.TakeDamage(10, 0, false);
  // The trigger is read before the next frame, in which the animator uses it up to enter the
  // Damaged state.
  EXPECT_TRUE(s.animator.GetBool("Damaged"));
  EXPECT_GE(s.controller.hurtSound->volume, 0.8f);
  EXPECT_LE(s.controller.hurtSound->pitch, 1.2f);
  s.engine.Run(1);
  EXPECT_TRUE(s.animator.GetCurrentAnimatorStateInfo(0).IsName("Damaged"));
  s.stats.TakeDamage(10, 0, false);  // inside the window: nothing, not even a new trigger
  s.engine.Run(30);                  // the light reaction ends; hits from outside Idle trigger nothing
  // The window is closed by hand, so that the missing trigger below can be put down to the Run
  // state and not to a hit that was ignored.
  s.stats.Immortal = false;
  s.animator.Play("Run");
  s.engine.Run(1);
  s.stats.TakeDamage(10, 0, false);
  EXPECT_FALSE(s.animator.GetBool("Damaged"));
}

TEST(FenechStats, AHeavyHitLandsInsideTheWindowAndReactsToTheSide) {
  HeroScene s;
  s.CompletedBefore(0);
  s.saved().FullCrystals = 50;
  s.Begin();
  s.stats.TakeDamage(10, 0, false);
  ASSERT_TRUE(s.stats.Immortal);
  // A heavy hit skips the check of the window that stops ordinary ones: 100 - 10 - 15 = 75. The
  // point passed in says where the blow came from and picks the reaction, ExtraDamage in front and
  // ExtraDamageLeft behind.
  s.stats.TakeExtraDamage(15, {2, 0});  // in front of a hero facing right
  EXPECT_EQ(s.stats.health.CurrentVal(), 75);
  EXPECT_TRUE(s.animator.GetBool("ExtraDamage"));
  s.engine.Run(2);                    // the light reaction first, then the heavy one
  EXPECT_TRUE(s.controller.Stunned);  // the heavy-hit state's hook
  EXPECT_TRUE(s.controller.ExtraDamaged);
  s.engine.Run(60);
  EXPECT_FALSE(s.controller.Stunned);
  s.stats.TakeExtraDamage(15, {-2, 0});  // behind
  EXPECT_TRUE(s.animator.GetBool("ExtraDamageLeft"));
}

TEST(FenechStats, AHeavyHitOfNothingAtADifficultyPastFloatsLeavesHealthAlone) {
  HeroScene s;
  s.CompletedBefore(1000);  // exponent 2000: 1.1 to it is infinite in single precision
  s.saved().FullCrystals = 50;
  s.Begin();
  // Zero times infinity is not a number, and health reduced by that would be neither full nor
  // empty nor comparable, so a hit of nothing has to leave health at 100.
  s.stats.TakeExtraDamage(0, {2, 0});
  EXPECT_EQ(s.stats.health.CurrentVal(), 100);
  s.engine.Run(90);  // past the window
  s.stats.TakeExtraDamage(1, {2, 0});
  EXPECT_EQ(s.stats.health.CurrentVal(), 0);  // anything at all is beyond any health
}

TEST(FenechStats, CountersRefreshTheirButtonsAndAZeroUpdateLeavesThemAsTheyWere) {
  HeroScene s;
  GameObject& button = s.engine->CreateObject("HpBottlesButton");
  auto& image = button.AddComponent<Image>();
  auto& b = button.AddComponent<Button>();
  Text& amount = s.engine->CreateObject("Amount", &button).AddComponent<Text>();
  image.SetEnabled(false);
  b.SetEnabled(false);
  // Begin() applies the saved count of 0 as an update. The question mark shows that the text is
  // rewritten even then, while the disabled button and image are left alone.
  amount.text = "?";
  s.Begin();
  EXPECT_FALSE(b.enabled());  // count 0, update by 0: as it was
  EXPECT_EQ(amount.text, "0");
  s.stats.UpdateHpBottles(2);
  EXPECT_TRUE(b.enabled());
  EXPECT_TRUE(image.enabled());
  EXPECT_EQ(amount.text, "2");
  s.stats.UpdateHpBottles(-2);
  EXPECT_TRUE(b.enabled());  // reaching 0 does not switch it off here
  EXPECT_EQ(amount.text, "0");
}

TEST(FenechStats, SkillsCrystalsLivesAndTheirReset) {
  HeroScene s;
  s.saved().AdditionalLives = 2;
  s.saved().HealthPoints = 2;
  s.saved().EnergyPoints = 1;
  s.saved().LevelUpPoints = 1;
  s.saved().FullCrystals = 90;
  s.Begin();
  auto& goals = s.engine->CreateObject("Goals").AddComponent<LevelGoals>();
  s.engine.Run(1);
  // Each skill point is worth 5: 100 + 2 × 5 health and 50 + 1 × 5 energy.
  EXPECT_EQ(s.stats.CurrentMaxHealth(), 110);
  EXPECT_EQ(s.stats.CurrentMaxEnergy(), 55);
  EXPECT_EQ(s.stats.CurrentLives(), 3);
  EXPECT_EQ(s.stats.MaxLives(), 3);
  s.stats.health.SetCurrentVal(50);
  // 10 from the pick-up and 5 for the added skill point make 15, taking the maximum from 110 to
  // 125 and health from 50 to 65.
  s.stats.AddMaxHealth(10, 1);  // the maximum grows by 15, and the health with it
  EXPECT_EQ(s.stats.health.MaxValue(), 125);
  EXPECT_EQ(s.stats.health.CurrentVal(), 65);
  s.stats.GetCrystals(-40);
  EXPECT_EQ(s.stats.FullCrystals, 50);
  // The goals count calls and not amounts, so paying 40 crystals adds one.
  EXPECT_EQ(goals.PickedCrystals, 1);  // a payment counts as a pick-up too
  EXPECT_EQ(goals.crystalsPickedNow, 1);
  s.stats.ResetSkillsAndSave();
  // The one unspent point, three from health (two saved, one just added) and one from energy make
  // 5.
  EXPECT_EQ(s.stats.LevelUpPoints, 5);
  EXPECT_EQ(s.stats.health.MaxValue(), 110);  // the extra 10 from pickups stays
  EXPECT_EQ(s.saved().LevelUpPoints, 5);
  EXPECT_EQ(s.saved().HealthPoints, 0);
  EXPECT_TRUE(std::filesystem::exists(s.engine.dataDir() / "PlayerData.db"));
}

TEST(FenechStats, ItemsRegenerateEveryTwoSecondsAndCheckpointsRestore) {
  HeroScene s;
  s.saved().Item1 = true;
  s.saved().Item2 = true;
  s.Begin();
  s.stats.health.SetCurrentVal(50);
  s.stats.energy.SetCurrentVal(10);
  s.engine.Run(120);  // 2 s
  EXPECT_EQ(s.stats.health.CurrentVal(), 51);
  EXPECT_EQ(s.stats.energy.CurrentVal(), 11);
  s.stats.SaveStats();
  s.stats.energy.SetCurrentVal(0);
  // Health stood at 51 when the stats were saved, yet it comes back full, while energy returns to
  // the saved 11. The restore also opens the immortality window, so the hero isn't hit again as it
  // stands up.
  s.stats.Kill();
  s.stats.RestoreStats();
  EXPECT_FALSE(s.stats.killed);
  EXPECT_EQ(s.stats.health.CurrentVal(), 100);
  EXPECT_EQ(s.stats.energy.CurrentVal(), 11);
  EXPECT_TRUE(s.stats.Immortal);
  // Having exactly the cost is enough; one more than that is refused whole, with no partial
  // spending.
  EXPECT_TRUE(s.stats.HasEnoughEnergy(11));
  s.stats.UseEnergy(12);  // not enough: nothing
  EXPECT_EQ(s.stats.energy.CurrentVal(), 11);
}

}  // namespace
}  // namespace fennec
