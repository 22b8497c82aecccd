/*
 * Builds a level for enemy tests out of JSON text and reads the results back by object name. The
 * constructor puts the support objects ahead of the test's own entries and hands both to
 * HeroLevel. The component accessors dereference what they find unchecked, so a name must belong
 * to an object that has that component. The counting methods walk the roots of the active scene.
 */
#include "enemies/enemy_fixture.h"

#include "flow/level_goals.h"
#include "platform/render/text_mesh.h"
#include "platform/scene/scene.h"

namespace fennec::test {
namespace {

// A bare run of entries with no enclosing brackets, so it can be joined to others. Crystal sits
// under an inactive parent, so the original is never counted as a live copy.
const char* const kSupport = R"(
    { "name": "Prefabs",
      "components": [ { "type": "PrefabManager", "EnemyDamage": "template:EnemyDamage", "EnemyBlock": "template:EnemyBlock",
                        "FenechDamage": "template:FenechDamage", "Crystal": "Prefabs/Shelf/Crystal" } ],
      "children": [ { "name": "Shelf", "active": false, "children": [
          { "name": "Crystal", "components": [ { "type": "Rigidbody2D", "gravityScale": 0 } ] } ] } ] },
    { "name": "Goals", "components": [ { "type": "LevelGoals" } ] })";

// An empty side adds no comma, which would break the JSON list.
std::string Join(const std::string& a, const std::string& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + ", " + b;
}

}  // namespace

EnemyLevel::EnemyLevel(const std::string& objects, const std::string& hero)
    : HeroLevel(Join(kSupport, objects), hero) {}

std::string Enemy(const std::string& templ, float x, float y, const std::string& controllerFields,
                  const std::string& statsFields, const std::string& name) {
  // Extra fields follow "type" after an added comma, so they must come without a leading one. With
  // no name given the template's is used, so two such enemies share it.
  return R"({ "template": ")" + templ + R"(", "name": ")" + (name.empty() ? templ : name) +
         R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
         R"(, 0], "components": [ { "type": "EnemyStats")" + (statsFields.empty() ? "" : ", " + statsFields) +
         R"( }, { "type": "EnemyController")" + (controllerFields.empty() ? "" : ", " + controllerFields) +
         " } ] }";
}

EnemyController& EnemyLevel::controller(const std::string& name) {
  return *Find(name).GetComponent<EnemyController>();
}
EnemyStats& EnemyLevel::stats(const std::string& name) { return *Find(name).GetComponent<EnemyStats>(); }
Rigidbody2D& EnemyLevel::body(const std::string& name) { return *Find(name).GetComponent<Rigidbody2D>(); }

int EnemyLevel::kills() {
  const LevelGoals* goals = LevelGoals::Current.get();
  // -1 tells a missing ledger from zero kills.
  return goals != nullptr ? goals->KilledEnemies : -1;
}

std::vector<std::string> EnemyLevel::PopUps(const std::string& name) {
  std::vector<std::string> texts;
  Scene& scene = *e().scenes().activeScene();
  for (size_t i = 0; i < scene.rootCount(); ++i) {
    GameObject& o = scene.root(i);
    if (o.name() != name || !o.activeInHierarchy() || o.destroyQueued()) continue;
    // A copy without a TextMesh adds no entry, so the list can be shorter than Count gives.
    if (auto* t = o.GetComponentInChildren<TextMesh>()) texts.push_back(t->text);
  }
  return texts;
}

int EnemyLevel::Count(const std::string& name) {
  int n = 0;
  Scene& scene = *e().scenes().activeScene();
  for (size_t i = 0; i < scene.rootCount(); ++i) {
    const GameObject& o = scene.root(i);
    // An object queued for destruction can still be among the roots, so it is left out.
    if (o.name() == name && o.activeInHierarchy() && !o.destroyQueued()) ++n;
  }
  return n;
}

}  // namespace fennec::test
