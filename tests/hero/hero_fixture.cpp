/*
 * Builds a hero in code, without a scene file, for tests that need its stats and controller but no
 * level. The constructor makes the object, its animator, stats and controller in turn, then adds
 * the pop-up templates. Save data lives in a singleton shared by all tests, so it is reset both
 * before the hero is built and when the scene ends.
 */
#include "hero/hero_fixture.h"

#include <nlohmann/json.hpp>

#include "platform/audio/audio_source.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/reflection/member_path.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_mesh.h"
#include "shared/prefab_manager.h"

namespace fennec::test {
namespace {

// Gravity is off because there is no ground here to stand on.
GameObject& MakeHero(Engine& e) {
  SaveGameManager::ResetForTesting();  // load from this engine's fresh data folder
  GameObject& hero = e.CreateObject("Hero");
  hero.SetTag("Player");
  hero.AddComponent<Rigidbody2D>().gravityScale = 0;
  hero.AddComponent<BoxCollider2D>();
  for (int i = 0; i < 6; ++i) hero.AddComponent<AudioSource>().playOnAwake = false;
  e.CreateObject("PlayerObject", &hero).AddComponent<SpriteRenderer>();
  return hero;
}

// Sets the controller by member name through reflection, giving it the JSON string "Hero" as scene
// data would.
Animator& AddAnimator(GameObject& hero) {
  auto& a = hero.AddComponent<Animator>();
  MemberPlace place;
  std::string error;
  FindMember(a, "controller", place, error);
  ReadContext ctx;
  WriteMember(place, "Hero", ctx);
  return a;
}

// A pop-up template with a number and a body, as the game's are.
void AddPopUpTemplates(Engine& e) {
  // Under an inactive parent the templates sleep, yet their copies come out active.
  GameObject& registry = e.CreateObject("Prefabs");
  registry.SetActive(false);
  auto& prefabs = registry.AddComponent<PrefabManager>();
  for (const char* name : {"FenechDamage", "EnemyBlock"}) {
    GameObject& t = e.CreateObject(name, &registry);
    t.AddComponent<Rigidbody2D>().gravityScale = 0;
    e.CreateObject("Text", &t).AddComponent<TextMesh>();
    (std::string(name) == "FenechDamage" ? prefabs.FenechDamage : prefabs.EnemyBlock) = &t;
  }
}

}  // namespace

// Members initialise in the order the header declares them: the engine must exist before MakeHero
// uses it, and the hero before components are added to it.
HeroScene::HeroScene()
    : hero(MakeHero(*engine)),
      animator(AddAnimator(hero)),
      stats(hero.AddComponent<FenechStats>()),
      controller(hero.AddComponent<FenechCharacterController>()) {
  AddPopUpTemplates(*engine);
  stats.ImmortalTime = 1;
}

HeroScene::~HeroScene() { SaveGameManager::ResetForTesting(); }

// Looks at active root objects with exactly this name, so the templates, which sit under
// "Prefabs", are not counted. An object without a TextMesh adds nothing.
std::vector<std::string> HeroScene::PopUps(const std::string& name) {
  std::vector<std::string> texts;
  for (size_t i = 0; i < engine.get().scenes().activeScene()->rootCount(); ++i) {
    GameObject& o = engine.get().scenes().activeScene()->root(i);
    if (o.name() != name || !o.activeInHierarchy()) continue;
    if (auto* t = o.GetComponentInChildren<TextMesh>()) texts.push_back(t->text);
  }
  return texts;
}

void HeroScene::CompletedBefore(int times) {
  SaveGameManager& saves = SaveGameManager::Instance();
  saves.CurrentGameType = GameType::HISTORY;
  saves.CurrentLevelNumber = 1;
  LevelData record;
  // Level 1 is the current level, so its record is the first and, after the assign below, the only
  // one.
  record.NumberOfCompletedAttempts = times;
  // Levels may hold no list yet; it has to exist before it is dereferenced.
  if (!saves.GameData.Levels) saves.GameData.Levels.emplace();
  saves.GameData.Levels->assign(1, record);
}

}  // namespace fennec::test
