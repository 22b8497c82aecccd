#include "hero/get_ring.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hero/fenech_stats.h"
#include "hero/hero_level.h"
#include "menus/menu_panels.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/reflection/reflect.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"

namespace fennec {
namespace {

using test::HeroLevel;

// A navigator that has the items message, as the menus will: it keeps what it was asked.
class MenuPanelsWithItems : public MenuPanels {
 public:
  void OpenItemsMessage(int item) { opened.push_back(item); }
  std::vector<int> opened;
};

const bool kMenus = RegisterComponent<MenuPanelsWithItems>("MenuPanelsWithItems", [](auto& t) {
  t.template Base<MenuPanels>();
  t.Operation("OpenItemsMessage", &MenuPanelsWithItems::OpenItemsMessage);
});

// The ring's pick-up: the hero walking in hides the ring, closes the area, gives the
// first item, and a second later opens the ring's items message when the menus have
// one. Anything else walking in takes nothing.
TEST(GetRing, TheHeroTakesTheRingAndTheMessageFollowsASecondLater) {
  for (const char* menus : {"MenuPanelsWithItems", "MenuPanels"}) {
    SCOPED_TRACE(menus);
    HeroLevel level(std::string(R"(
      { "name": "UI", "components": [ { "type": ")") +
                    menus + R"(" } ] },
      { "name": "Ring", "position": [2, 0.6, 0],
        "components": [ { "type": "CircleCollider2D", "radius": 0.4, "isTrigger": true },
                        { "type": "ParticleSystem", "playOnAwake": false, "loop": false, "duration": 0.5 },
                        { "type": "GetRing", "Ring": "Ring/Picture" } ],
        "children": [ { "name": "Picture", "components": [ { "type": "SpriteRenderer" } ] } ] },
      { "name": "Crate", "position": [2, 3, 0],
        "components": [ { "type": "Rigidbody2D" }, { "type": "BoxCollider2D", "size": [0.3, 0.3] } ] })");
    level.Begin();
    GameObject& ring = level.Find("Ring");
    level.RunSeconds(1);  // the crate falls through the area
    EXPECT_TRUE(ring.GetComponent<CircleCollider2D>()->enabled());
    EXPECT_FALSE(level.stats().item1);

    level.Steer(1);
    ASSERT_GE(level.RunUntil([&] { return level.stats().item1; }), 0);
    level.Steer(0);
    EXPECT_FALSE(level.Find("Ring/Picture").GetComponent<Renderer>()->enabled());
    EXPECT_FALSE(ring.GetComponent<CircleCollider2D>()->enabled());
    EXPECT_TRUE(ring.GetComponent<ParticleSystem>()->isPlaying());
    auto* items = level.Find("UI").GetComponent<MenuPanelsWithItems>();
    if (items == nullptr) {
      level.RunSeconds(1.5);  // nothing to open: nothing happens
      continue;
    }
    level.RunSeconds(0.95);
    EXPECT_TRUE(items->opened.empty());
    level.RunSeconds(0.1);
    EXPECT_EQ(items->opened, std::vector<int>{1});
  }
}

}  // namespace
}  // namespace fennec
