/*
 * Holds the hero's working numbers (health, energy, experience, lives, crystals, bottles, items)
 * and keeps their labels and buttons in step. Start copies the saved progress in; maximums,
 * damages and the level are then computed from these copies on demand. Hits arrive through
 * TakeDamage or TakeExtraDamage, pass ScaledHit for difficulty and defences, and then lower the
 * health. Pick-ups change a count and refresh its display. PickUpCrystals and ResetSkillsAndSave
 * also write to the save data; the other changes stay in the component. Timed effects run as
 * sequences that test their objects again after waiting.
 */
#include "hero/fenech_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "camera/camera_shake_helper.h"
#include "flow/cup_message_panel.h"
#include "flow/level_goals.h"
#include "hero/fenech_character_controller.h"
#include "hero/mobile_control_rig.h"
#include "hero/take_sword.h"
#include "mechanisms/activate_object.h"
#include "menus/menu_panels.h"
#include "menus/start_options.h"
#include "persistence/save_game_manager.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "shared/find_in_children.h"
#include "shared/math_helper.h"
#include "shared/number_text.h"
#include "shared/prefab_manager.h"
#include "story/fadein_out.h"

namespace fennec {
namespace {

using Mathf::RoundToEven;

// Bounds just the two limit tables below; CurrentLevel and the span sums ask PlayerData directly
// and do not stop at this row.
constexpr int kExperienceRows = 50;

// The hero's progress reaches it from the save data of the running game.
PlayerData& Saved() { return SaveGameManager::Instance().PlayerData; }

// Counts from a save file can stand anywhere in 32 bits (a damaged or an edited one
// holds what it likes): sums and products of them are taken in 64 bits, then held
// to the 32-bit range.
int Saturated(int64_t v) {
  // The clamp comes before the cast, so the narrowing cannot change the value: 2147483647 + 1,
  // summed in 64 bits, comes out as 2147483647 instead of wrapping to a negative count.
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void PlayParticles(GameObject* o) {
  if (auto* p = o != nullptr ? o->GetComponent<ParticleSystem>() : nullptr) p->Play();
}

// Null for a missing button, for one without an "Amount" child, and for a child without a Text, so
// callers need a single test.
Text* AmountLabel(GameObject* button) {
  GameObject* amount = button != nullptr ? FindInChildren(button, "Amount") : nullptr;
  return amount != nullptr ? amount->GetComponent<Text>() : nullptr;
}

}  // namespace

// Each Counter ties a count to its button and its hint through member pointers, which lets
// UpdateCounter serve all three kinds with one body. The three entries of a row must belong
// together, or one bottle's count would show on another's button.
const FenechStats::Counter FenechStats::kHpBottles{&FenechStats::HpBottles, &FenechStats::HpBottlesButton,
                                                   &FenechStats::PressButtonTextHP};
const FenechStats::Counter FenechStats::kMpBottles{&FenechStats::MpBottles, &FenechStats::MpBottlesButton,
                                                   &FenechStats::PressButtonTextMP};
const FenechStats::Counter FenechStats::kImmortality{
    &FenechStats::Immortality, &FenechStats::ImmortalityButton, &FenechStats::PressButtonTextImm};

// ---- the experience curve ----

const std::vector<int>& FenechStats::LevelExpLimits() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid. The cast drops any fraction of a span.
  static const std::vector<int> limits = [] {
    std::vector<int> v;
    v.reserve(kExperienceRows);
    for (int p = 0; p < kExperienceRows; ++p) v.push_back(static_cast<int>(PlayerData::ExperienceSpan(p)));
    return v;
  }();
  return limits;
}

const std::vector<int>& FenechStats::LevelFullExpLimits() {
  // Running totals of the table above: spans of 100 and 150 would give 100 and 250, the full
  // experience at which each level ends.
  static const std::vector<int> sums = [] {
    std::vector<int> v;
    int sum = 0;
    for (int span : LevelExpLimits()) v.push_back(sum += span);
    return v;
  }();
  return sums;
}

// The level is not stored anywhere here; it follows from FullExperience at each call.
// GetExperience relies on this when it compares the level before and after adding.
int FenechStats::CurrentLevel() const { return PlayerData::LevelOf(FullExperience); }

float FenechStats::MaxExpForCurrentLevel() const { return PlayerData::ExperienceSpan(CurrentLevel()); }

float FenechStats::MaxFullExpForCurrentLevel() const {
  return MaxFullExpForPreviousLevel() + MaxExpForCurrentLevel();
}

float FenechStats::MaxFullExpForPreviousLevel() const {
  float sum = 0;
  // Adds the spans of the levels below the current one, so level 0 gives 0. FullExperience less
  // this sum is the progress within the level, which is what the experience bar shows.
  for (int p = 0, level = CurrentLevel(); p < level; ++p) sum += PlayerData::ExperienceSpan(p);
  return sum;
}

// ---- derived numbers ----

int FenechStats::ExponentOfDifficulty() const {
  SaveGameManager& saves = SaveGameManager::Instance();
  // The result is a power for the damage multipliers: 0 leaves damage as it is, because any
  // multiplier to the power 0 is 1, and -1 divides by the multiplier.
  switch (saves.CurrentGameType) {
    // Two steps for each completed attempt of the level, then a step by crystals: -1 below 35, 0
    // below 100, 1 below 200, 2 below 300, 3 from there on. The larger limits are tested first,
    // since 300 crystals would also pass the test for 100. One attempt, 250 crystals and a
    // videoAdsCount of 1 give 2 + 2 - 1 = 3.
    case GameType::HISTORY: {
      const LevelData* level = saves.CurrentLevel();
      int64_t a = 2 * int64_t{level != nullptr ? level->NumberOfCompletedAttempts : 0};
      if (FullCrystals < 35)
        a -= 1;
      else if (FullCrystals >= 300)
        a += 3;
      else if (FullCrystals >= 200)
        a += 2;
      else if (FullCrystals >= 100)
        a += 1;
      // The floor is -1, however high videoAdsCount is: a first attempt with 20 crystals stands at
      // -1 already and goes no lower.
      return Saturated(std::max<int64_t>(-1, a - videoAdsCount));
    }
    // Complexity 1 gives 0, 2 gives 2 and 3 gives 4. Without the menu, complexity counts as 1, so
    // damage stays unscaled.
    case GameType::ADVENTURE: {
      const StartOptions* menu = StartOptions::Current.get();
      return Saturated(2 * int64_t{menu != nullptr ? menu->AdventureLevelComplexity : 1} - 2);
    }
    default:
      return 0;
  }
}

// The bonus of 10 is part of the shown value, so FenechAttackDamageToAply scales it with the
// difficulty too.
float FenechStats::FenechAttackDamageToShow() const {
  return BASE_ATTACK_DAMAGE + ATTACK_POINTS_MULTIPLIER * static_cast<float>(AttackPoints) +
         (bonusDamage ? 10.0f : 0.0f);
}

float FenechStats::FenechAttackDamageToAply() const {
  // With a shown damage of 30, an exponent of 2 and a multiplier of 0.9, this would be 30 × 0.81 =
  // 24.3, applied as 24.
  const float e = static_cast<float>(ExponentOfDifficulty());
  return RoundToEven(Mathf::Pow(HARDCORE_ATTACK_MULTIPLIER, e) * FenechAttackDamageToShow());
}

float FenechStats::FenechMagicDamageToShow() const {
  const float shown = BASE_MAGIC_DAMAGE + MAGIC_POINTS_MULTIPLIER * static_cast<float>(MagicPoints);
  return item3 ? RoundToEven(shown * 1.1f) : shown;
}

float FenechStats::FenechMagicDamageToApply() const {
  // The item's factor acts again on top of the shown value, which already holds it.
  const float e = static_cast<float>(ExponentOfDifficulty());
  // A shown value of 22 with item3 at exponent 0 becomes 22 × 1.1 = 24.2 and is applied as 24.
  return RoundToEven(Mathf::Pow(HARDCORE_ATTACK_MULTIPLIER, e) * FenechMagicDamageToShow() *
                     (item3 ? 1.1f : 1.0f));
}

float FenechStats::CurrentMaxHealth() const {
  return AdditionalHealth + static_cast<float>(HealthPoints) * HEALTH_POINTS_MULTIPLIER + BASE_HEALTH;
}

float FenechStats::CurrentMaxEnergy() const {
  return AdditionalEnergy + static_cast<float>(EnergyPoints) * ENERGY_POINTS_MULTIPLIER + BASE_ENERGY;
}

// Read from the save data at each call, unlike the numbers Start copies, so a change to
// AdditionalLives counts at once.
int FenechStats::MaxLives() const { return Saturated(int64_t{Saved().AdditionalLives} + BASE_LIVES); }

// The count is stored before the label is looked for, so lives work in a scene without one. The
// maximum's label is refreshed only when the lives label exists.
void FenechStats::SetCurrentLives(int lives) {
  currentLives = lives;
  Text* label = livesText.get();
  if (label == nullptr) return;
  label->text = std::to_string(currentLives);
  if (Text* max = MaxlivesText.get()) max->text = "/" + std::to_string(MaxLives());
}

// ---- progress ----

void FenechStats::GetExperience(float amount) {
  // Taken before the amount is added; the difference from newLevel tells how many levels this
  // reward crossed.
  const int oldLevel = CurrentLevel();
  FullExperience += amount;
  const int newLevel = CurrentLevel();
  if (newLevel <= oldLevel) {
    experience.SetCurrentVal(experience.CurrentVal() + amount);
  } else {
    // A new level rebuilds the bar: its maximum becomes the new level's span and its value what is
    // left beyond the earlier levels. If the first two spans were 100 and 150, a reward of 30 at
    // 90 would make 120 in all, shown as 20 of 150.
    experience.SetMaxValue(PlayerData::ExperienceSpan(newLevel));
    experience.SetCurrentVal(FullExperience - MaxFullExpForPreviousLevel());
    experience.Initialize();
    // One point for each level gained, so a reward that lifts the hero from level 3 to 5 grants
    // two.
    LevelUpPoints = Saturated(int64_t{LevelUpPoints} + newLevel - oldLevel);
    UpdateLevelUpButton();
  }
  UpdateExpLabels();
}

void FenechStats::UpdateExpLabels() {
  if (Text* t = ExpText.get())
    t->text = "exp " + FloatText(experience.CurrentVal()) + "/" + FloatText(experience.MaxValue());
}

// Each call with points left plays the particles and the sound again, not just the first one. The
// glow is switched on before its sound is played, because the sound source sits on that same
// object.
void FenechStats::UpdateLevelUpButton() {
  GameObject* glow = levelUpSvet.get();
  if (glow == nullptr) return;
  auto* particles = LvlParticle != nullptr ? LvlParticle->GetComponent<ParticleSystem>() : nullptr;
  if (LevelUpPoints <= 0) {
    glow->SetActive(false);
    if (particles != nullptr) particles->Stop();
    return;
  }
  glow->SetActive(true);
  if (particles != nullptr) particles->Play();
  if (auto* sound = glow->GetComponent<AudioSource>()) sound->Play();
}

// Adds to the hero's count and to the save data in memory, so the two stay in step; nothing is
// written to storage here. GetCrystals alone leaves the save data untouched.
void FenechStats::PickUpCrystals(float amount) {
  GetCrystals(amount);
  SaveGameManager::Instance().PlayerData.FullCrystals += amount;
}

void FenechStats::GetCrystals(float amount) {
  if (LevelGoals* goals = LevelGoals::Current.get()) {
    // The goals count pick-ups, not their worth: a crystal of amount 5 adds 5 to FullCrystals and
    // 1 to each of these.
    goals->PickedCrystals = Saturated(int64_t{goals->PickedCrystals} + 1);
    goals->crystalsPickedNow = Saturated(int64_t{goals->crystalsPickedNow} + 1);
  }
  FullCrystals += amount;
  UpdateCrystalLabels();
}

void FenechStats::UpdateCrystalLabels() {
  Text* label = CrystalsText.get();
  if (label == nullptr) return;
  label->text = FloatText(FullCrystals);
  if (GameObject* icon = Crystals.get()) {
    if (auto* clip = icon->GetComponent<Animation>()) clip->Play();
    PlayParticles(icon);
  }
}

// In these three a negative amount takes bottles away, and 0, as passed by Start, just brings the
// button and label up to date.
void FenechStats::UpdateHpBottles(float amount) { UpdateCounter(kHpBottles, amount); }
void FenechStats::UpdateMpBottles(float amount) { UpdateCounter(kMpBottles, amount); }
void FenechStats::UpdateImmortality(float amount) { UpdateCounter(kImmortality, amount); }

void FenechStats::UpdateCounter(const Counter& counter, float amount) {
  float& count = this->*counter.count;
  count += amount;
  GameObject* button = (this->*counter.button).get();
  Text* label = AmountLabel(button);
  // Reaching 0 does not switch the button off here: using the last bottle does that.
  if (count > 0 && button != nullptr) {
    if (auto* image = button->GetComponent<Image>()) image->SetEnabled(true);
    if (auto* b = button->GetComponent<Button>()) b->SetEnabled(true);
    // Runs on each call that leaves something in stock, so the hint also appears when Start shows
    // a saved stock.
    if (GameObject* hint = (this->*counter.hint).get()) StartSequence(Fadeoutin2sec(hint));
    if (label != nullptr) label->SetEnabled(true);
  }
  if (label != nullptr) label->text = FloatText(count);
}

// Fades the hint in and, five seconds later, out. The reference is held by value so that it
// outlives the caller, and it is tested again after the wait because the hint may be gone by then.
Sequence FenechStats::Fadeoutin2sec(Ref<GameObject> hint) {
  if (auto* fader = hint != nullptr ? hint->GetComponent<FadeinOut>() : nullptr) fader->FadeIn();
  co_await WaitForSeconds(5);
  if (auto* fader = hint != nullptr ? hint->GetComponent<FadeinOut>() : nullptr) fader->FadeOut();
}

void FenechStats::AddMaxHealth(float addHealth, int addHealthPoints) {
  HealthPoints = Saturated(int64_t{HealthPoints} + addHealthPoints);
  AdditionalHealth += addHealth;
  // The old maximum has to be read before the new one is set. The current value then moves by the
  // same difference: 70 of 100 with 20 more becomes 90 of 120, so the missing health stays 30.
  const float oldMax = health.MaxValue();
  health.SetMaxValue(CurrentMaxHealth());
  health.SetCurrentVal(health.CurrentVal() + (health.MaxValue() - oldMax));
}

// Works as AddMaxHealth does: the current energy shifts by as much as the maximum. Negative points
// lower both, which ResetSkillsAndSave uses.
void FenechStats::AddMaxEnergy(float addEnergy, int addEnergyPoints) {
  EnergyPoints = Saturated(int64_t{EnergyPoints} + addEnergyPoints);
  AdditionalEnergy += addEnergy;
  const float oldMax = energy.MaxValue();
  energy.SetMaxValue(CurrentMaxEnergy());
  energy.SetCurrentVal(energy.CurrentVal() + (energy.MaxValue() - oldMax));
}

void FenechStats::ResetSkillsAndSave() {
  // The spent points are refunded first, while the four skill counts still hold them; the next
  // steps clear those counts.
  LevelUpPoints =
      Saturated(int64_t{LevelUpPoints} + HealthPoints + EnergyPoints + AttackPoints + MagicPoints);
  // Going through AddMaxHealth and AddMaxEnergy takes the points' share out of the maximums and
  // current values as well; zeroing the counts alone would leave the bars at their old size.
  AddMaxHealth(0, Saturated(-int64_t{HealthPoints}));
  AddMaxEnergy(0, Saturated(-int64_t{EnergyPoints}));
  // Attack and magic points need no such step, as their damage is computed from the counts
  // whenever it is asked for.
  HealthPoints = EnergyPoints = AttackPoints = MagicPoints = 0;
  PlayerData& saved = Saved();
  saved.LevelUpPoints = LevelUpPoints;
  saved.HealthPoints = saved.EnergyPoints = saved.AttackPoints = saved.MagicPoints = 0;
  // The refund and the cleared skills must be in the saved data before this call, or the old
  // distribution would be stored.
  SaveGameManager::Instance().SavePlayerData();
  UpdateLevelUpButton();
}

bool FenechStats::HasEnoughEnergy(float neededAmount) const { return neededAmount <= energy.CurrentVal(); }

// Does nothing when the energy falls short and does not report it, so a caller that must know asks
// HasEnoughEnergy first. A cost equal to the remaining energy is allowed and leaves 0.
void FenechStats::UseEnergy(float amount) {
  if (HasEnoughEnergy(amount)) energy.SetCurrentVal(energy.CurrentVal() - amount);
}

// ---- hits ----

float FenechStats::ScaledHit(float damage) {
  // Difficulty comes first, then one defence: bonusHealth takes precedence and item4 counts only
  // without it. At exponent 0 a hit of 40 with BlockDefense 25 becomes 30; with item4 instead it
  // becomes 36.
  const float e = static_cast<float>(ExponentOfDifficulty());
  float a = RoundToEven(damage * Mathf::Pow(HARDCORE_DAMAGE_MULTIPLIER, e));
  // Past float range the factor is infinite, and a hit of nothing times it is no number.
  if (std::isnan(a)) a = 0;
  if (bonusHealth) {
    a = RoundToEven(a * (1 - BlockDefense / 100));
    ShowFenechBlock(a);
  } else if (item4) {
    a = RoundToEven(a * 0.9f);
    ShowFenechBlock(RoundToEven(a * 0.1f));
  }
  // The pop-ups come before the caller lowers the health. ShakeCamera shakes only while health is
  // above 0, so a killing hit still shakes the camera; lowering the health first would lose that.
  if (!UsedImmortal) ShowFenechDamage(a);
  return a;
}

void FenechStats::TakeDamage(float damage, float /*damageToShow*/, bool /*canBeBlocked*/) {
  // A hit of 0 or less, an immortal hero and a dead one all end here, before any pop-up, sound or
  // blink.
  if (damage <= 0 || Immortal || health.CurrentVal() <= 0) return;
  const float a = ScaledHit(damage);
  // With UsedImmortal the hit costs no health and shows no damage number, yet the hurt sound and
  // the blink still play.
  if (!UsedImmortal) health.SetCurrentVal(health.CurrentVal() - a);
  if (Animator* anim = animator.get(); anim != nullptr && health.CurrentVal() > 0) {
    const AnimatorStateInfo state = anim->GetCurrentAnimatorStateInfo(0);
    // The flinch starts only from the two idle states, so a hit does not break into an attack or a
    // jump. A hit that kills skips this whole reaction, since health is already lowered.
    if ((state.IsName("Idle") || state.IsName("AltIdle")) && !UsedImmortal) anim->SetTrigger("Damaged");
    if (FenechCharacterController* c = playerController.get()) {
      if (AudioSource* hurt = c->hurtSound.get()) {
        hurt->volume = engine().random().Range(0.8f, 1.0f);
        hurt->pitch = engine().random().Range(0.8f, 1.2f);
        hurt->Play();
      }
    }
  }
  StartSequence(Blink());
  if (!UsedImmortal) MakeImmortal();
}

void FenechStats::TakeExtraDamage(float damage, Vector2 damagerPosition) {
  // Unlike TakeDamage, this tests neither Immortal nor the size of the hit, so a heavy hit also
  // reaches an immortal hero; only UsedImmortal spares the health.
  if (health.CurrentVal() <= 0) return;
  const float a = ScaledHit(damage);
  if (Animator* anim = animator.get()) {
    const float heroX = transform().position().x;
    const FenechCharacterController* c = playerController.get();
    const bool facingRight = c == nullptr || c->FacingRight();
    // In front is judged by the way the hero faces. At x = 5 facing right, a damager at 7 is in
    // front and one at 3 behind; facing left swaps the two. A damager at exactly 5 counts as in
    // front only when the hero faces right.
    const bool inFront = facingRight ? damagerPosition.x >= heroX : damagerPosition.x < heroX;
    anim->SetTrigger(inFront ? "ExtraDamage" : "ExtraDamageLeft");
  }
  if (!UsedImmortal) health.SetCurrentVal(health.CurrentVal() - a);
  StartSequence(Blink());
  if (!UsedImmortal) MakeImmortal();
}

void FenechStats::ShowDamage(GameObject* popUp, float damage) {
  // Without its pop-up the hit still shakes the camera.
  if (popUp != nullptr) {
    const Rigidbody2D* body = playerRB.get();
    const Vector2 from = body != nullptr ? body->worldCenterOfMass() : transform().position().xy();
    GameObject& shown = engine().Instantiate(*popUp, Vector3{from, -10}, Quaternion::Identity());
    // A world-space TextMesh is preferred; a UI Text is used when the pop-up has none. The number
    // is written to the new copy, so the prefab keeps its own text.
    if (auto* mesh = shown.GetComponentInChildren<TextMesh>())
      mesh->text = FloatText(damage);
    else if (auto* text = shown.GetComponentInChildren<Text>())
      text->text = FloatText(damage);
    if (auto* flung = shown.GetComponent<Rigidbody2D>()) {
      Random& random = engine().random();
      // A random direction and force keep the numbers of quick hits from lying on top of each
      // other.
      const float angle = random.Range(-45.0f, 45.0f);
      flung->AddForce(MathHelper::DegreeToVector2(angle, random.Range(200.0f, 300.0f)));
    }
  }
  ShakeCamera();
}

void FenechStats::ShowFenechDamage(float damage) {
  PrefabManager* prefabs = PrefabManager::Instance();
  ShowDamage(prefabs != nullptr ? prefabs->FenechDamage.get() : nullptr, damage);
}

void FenechStats::ShowFenechBlock(float damage) {
  PrefabManager* prefabs = PrefabManager::Instance();
  ShowDamage(prefabs != nullptr ? prefabs->EnemyBlock.get() : nullptr, damage);
}

void FenechStats::ShakeCamera() {
  if (health.CurrentVal() > 0) CameraShakeHelper::Shake(0.3f, 10, 0.5f);
}

// Swaps in the damage texture for a tenth of a second. The slow-down is tested again after the
// wait because it may have started meanwhile; putting the normal texture back would then wipe out
// its tint.
Sequence FenechStats::Blink() {
  PlayParticles(PlayerTakeDamageEffect.get());
  // A slow-down's own tint must stay.
  auto slowed = [this] {
    const FenechCharacterController* c = playerController.get();
    return c != nullptr && c->SlowedDown;
  };
  if (Renderer* r = rend.get(); r != nullptr && !slowed()) r->material.mainTexture = DamageTexture;
  co_await WaitForSeconds(0.1);
  if (Renderer* r = rend.get(); r != nullptr && !slowed()) r->material.mainTexture = normalTexture;
}

// ---- checkpoints ----

void FenechStats::SaveStats() {
  health.Save();
  energy.Save();
  experience.Save();
}

// Health returns full, while energy returns to what SaveStats stored, so energy spent since the
// checkpoint comes back and energy gained since is lost.
void FenechStats::RestoreStats() {
  killed = false;
  health.RestoreMaximum();
  energy.Restore();  // experience is never rolled back
  MakeImmortal();
}

// ---- start ----

void FenechStats::Start() {
  if (GameObject* body = FindInChildren(&gameObject(), "PlayerObject")) rend = body->GetComponent<Renderer>();
  animator = GetComponent<Animator>();
  if (GameObject* label = engine().Find("CrystalsText")) CrystalsText = label->GetComponent<Text>();
  LvlParticle = FindInChildren(&gameObject(), "LvlParticle");
  PlayerTakeDamageEffect = FindInChildren(&gameObject(), "PlayerTakeDamageEffect");
  levelUpSvet = FindInChildren(levelUpButton.get(), "LvlUpSvet");
  HpBottlesButton = engine().Find("HpBottlesButton");
  MpBottlesButton = engine().Find("MpBottlesButton");
  ImmortalityButton = engine().Find("ImmortalityButton");
  PressButtonTextHP = FindInChildren(HpBottlesButton.get(), "PressButtonTextHP");
  PressButtonTextMP = FindInChildren(MpBottlesButton.get(), "PressButtonTextMP");
  PressButtonTextImm = FindInChildren(ImmortalityButton.get(), "PressButtonTextImm");
  playerController = GetComponent<FenechCharacterController>();
  playerRB = GetComponent<Rigidbody2D>();
  if (MenuPanels* menus = MenuPanels::Current.get()) menus->ShowHideModes();

  // The copies must be complete before the bars are set up: the maximums come from the points and
  // additional values, and the experience bar from FullExperience.
  const PlayerData& saved = Saved();
  AdditionalHealth = saved.AdditionalHealth;
  AdditionalEnergy = saved.AdditionalEnergy;
  FullExperience = saved.FullExperience;
  FullCrystals = saved.FullCrystals;
  LevelUpPoints = saved.LevelUpPoints;
  HealthPoints = saved.HealthPoints;
  EnergyPoints = saved.EnergyPoints;
  AttackPoints = saved.AttackPoints;
  MagicPoints = saved.MagicPoints;
  HpBottles = saved.HpBottles;
  MpBottles = saved.MpBottles;
  Immortality = saved.Immortality;
  HasSword = saved.HasSword;
  HasMagic = saved.HasMagic;
  item1 = saved.Item1;
  item2 = saved.Item2;
  item3 = saved.Item3;
  item4 = saved.Item4;

  health.SetInitialMaxValue(BASE_HEALTH);
  health.SetMaxValue(CurrentMaxHealth());
  health.SetCurrentVal(health.MaxValue());
  health.Initialize();

  energy.SetInitialMaxValue(BASE_ENERGY);
  energy.SetMaxValue(CurrentMaxEnergy());
  // The first story level begins with no magic: it is found there.
  energy.SetCurrentVal(engine().scenes().activeSceneName() == "1" ? 0 : energy.MaxValue());
  energy.Initialize();

  SetCurrentLives(MaxLives());

  experience.SetMaxValue(MaxExpForCurrentLevel());
  experience.SetInitialMaxValue(BASE_EXPERIENCE);
  experience.SetCurrentVal(FullExperience - MaxFullExpForPreviousLevel());
  experience.Initialize();

  UpdateLevelUpButton();
  UpdateExpLabels();
  UpdateCrystalLabels();
  // An amount of 0 changes no count; it lights the buttons of saved stocks and writes their
  // labels, which needs the buttons found above.
  UpdateHpBottles(0);
  UpdateMpBottles(0);
  UpdateImmortality(0);
  UpdateSword();
  UpdateMagic();
  // Follows the copying of the saved items, since cups add to them and an earlier result would be
  // overwritten.
  ApplyCupItems();
  ItemsRegeneration();
}

void FenechStats::UpdateSword() {
  // Matters when level 1 is played by a hero who already owns the sword: the attack button is
  // enabled, and the pick-up with its dialog and trigger is switched off so that it is not offered
  // again.
  if (!HasSword || SaveGameManager::Instance().CurrentLevelNumber != 1) return;
  if (MobileControlRig* rig = MobileControlRig::Current.get())
    MobileControlRig::SetButtonEnabled(rig->Attack.get(), true);
  if (auto* pickUp = engine().FindObjectOfType<TakeSword>()) {
    pickUp->Deactivate();
    if (ActivateObject* activator = pickUp->Activator.get()) activator->SetEnabled(false);
  }
  for (const char* name : {"DedTrigger", "ShowSwordDialog"}) {
    if (GameObject* o = engine().Find(name)) o->SetActive(false);
  }
}

void FenechStats::UpdateMagic() {
  // Fills the energy that Start may have set to 0 for the first level, so it has to run after that
  // step.
  if (HasMagic && SaveGameManager::Instance().CurrentLevelNumber == 1) energy.RestoreMaximum();
}

void FenechStats::ApplyCupItems() {
  const MenuPanels* menus = MenuPanels::Current.get();
  const GameObject* panel = menus != nullptr ? menus->CupMessagePanel.get() : nullptr;
  const auto* cups = panel != nullptr ? panel->GetComponent<CupMessagePanel>() : nullptr;
  if (cups == nullptr) return;
  // Cups only ever switch items on.
  item1 = item1 || cups->HistoryBronseCupsCount >= 1;
  item3 = item3 || cups->HistoryBronseCupsCount >= 10;
  item2 = item2 || cups->silverCupsCount >= 16;
  item4 = item4 || cups->goldCupsCount >= 16;
}

void FenechStats::ItemsRegeneration() {
  // ItemsRegeneration and Regeneration call each other, making a tick every two seconds. It goes
  // on with both items off, so an item gained later takes effect at the next tick. Start begins
  // the loop; a further call from elsewhere would run a second one and double the rate.
  StartSequence(Regeneration());
  if (item1) energy.SetCurrentVal(energy.CurrentVal() + 1);
  if (item2) health.SetCurrentVal(health.CurrentVal() + 1);
}

Sequence FenechStats::Regeneration() {
  co_await WaitForSeconds(2);
  ItemsRegeneration();
}

namespace {

// Runs during static initialization. Each string is bound to the member beside it, so the two must
// be kept matched when a member is added or renamed.
const bool kRegistered = RegisterComponent<FenechStats>("FenechStats", [](auto& t) {
  using F = FenechStats;
  t.template Base<BasicStats>();
  t.Field("BlockDefense", &F::BlockDefense);
  t.Field("energy", &F::energy);
  t.Field("experience", &F::experience);
  t.Field("livesText", &F::livesText);
  t.Field("MaxlivesText", &F::MaxlivesText);
  t.Field("ExpText", &F::ExpText);
  t.Field("CrystalsText", &F::CrystalsText);
  t.Field("Crystals", &F::Crystals);
  t.Field("currentLives", &F::currentLives);
  t.Field("levelUpButton", &F::levelUpButton);
  t.Field("levelUpSvet", &F::levelUpSvet);
  t.Field("LvlParticle", &F::LvlParticle);
  t.Field("normalTexture", &F::normalTexture);
  t.Field("DamageTexture", &F::DamageTexture);
  t.Field("AdditionalHealth", &F::AdditionalHealth);
  t.Field("AdditionalEnergy", &F::AdditionalEnergy);
  t.Field("FullExperience", &F::FullExperience);
  t.Field("FullCrystals", &F::FullCrystals);
  t.Field("LevelUpPoints", &F::LevelUpPoints);
  t.Field("HealthPoints", &F::HealthPoints);
  t.Field("EnergyPoints", &F::EnergyPoints);
  t.Field("AttackPoints", &F::AttackPoints);
  t.Field("MagicPoints", &F::MagicPoints);
  t.Field("HpBottles", &F::HpBottles);
  t.Field("MpBottles", &F::MpBottles);
  t.Field("Immortality", &F::Immortality);
  t.Field("HasSword", &F::HasSword);
  t.Field("HasMagic", &F::HasMagic);
  t.Field("HpBottlesButton", &F::HpBottlesButton);
  t.Field("MpBottlesButton", &F::MpBottlesButton);
  t.Field("ImmortalityButton", &F::ImmortalityButton);
  t.Field("UsedImmortal", &F::UsedImmortal);
  t.Field("PlayerTakeDamageEffect", &F::PlayerTakeDamageEffect);
  t.Field("PressButtonTextHP", &F::PressButtonTextHP);
  t.Field("PressButtonTextMP", &F::PressButtonTextMP);
  t.Field("PressButtonTextImm", &F::PressButtonTextImm);
  t.Field("playerController", &F::playerController);
  t.Field("bonusDamage", &F::bonusDamage);
  t.Field("bonusHealth", &F::bonusHealth);
  t.Field("bonusExp", &F::bonusExp);
  t.Field("bonusCrystals", &F::bonusCrystals);
  t.Field("bonusTime", &F::bonusTime);
  t.Field("item1", &F::item1);
  t.Field("item2", &F::item2);
  t.Field("item3", &F::item3);
  t.Field("item4", &F::item4);
  t.Field("videoAdsCount", &F::videoAdsCount);
  t.Field("rend", &F::rend);
  t.Field("playerRB", &F::playerRB);
  t.Property("ExponentOfDifficulty", &F::ExponentOfDifficulty);
  t.Property("FenechAttackDamageToShow", &F::FenechAttackDamageToShow);
  t.Property("FenechAttackDamageToAply", &F::FenechAttackDamageToAply);
  t.Property("FenechMagicDamageToShow", &F::FenechMagicDamageToShow);
  t.Property("FenechMagicDamageToApply", &F::FenechMagicDamageToApply);
  t.Property("CurrentMaxHealth", &F::CurrentMaxHealth);
  t.Property("CurrentMaxEnergy", &F::CurrentMaxEnergy);
  // The one property here with a setter: writing through it goes by SetCurrentLives, so the labels
  // follow, whereas a write to the currentLives field leaves them as they were.
  t.Property("CurrentLives", &F::CurrentLives, &F::SetCurrentLives);
  t.Property("MaxLives", &F::MaxLives);
  t.Operation("GetExperience", &F::GetExperience);
  t.Operation("GetCrystals", &F::GetCrystals);
  t.Operation("PickUpCrystals", &F::PickUpCrystals);
  t.Operation("UpdateHpBottles", &F::UpdateHpBottles);
  t.Operation("UpdateMpBottles", &F::UpdateMpBottles);
  t.Operation("UpdateImmortality", &F::UpdateImmortality);
  t.Operation("UpdateLevelUpButton", &F::UpdateLevelUpButton);
  t.Operation("UpdateExpLabels", &F::UpdateExpLabels);
  t.Operation("ResetSkillsAndSave", &F::ResetSkillsAndSave);
  t.Operation("UseEnergy", &F::UseEnergy);
  // These are the two triggers TakeExtraDamage sets; the spelling must match there.
  t.WritesParameter("ExtraDamage", AnimatorParameterType::Trigger);
  t.WritesParameter("ExtraDamageLeft", AnimatorParameterType::Trigger);
});

}  // namespace
}  // namespace fennec
