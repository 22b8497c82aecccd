#include "platform/ui/scroll_snap.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/rect_transform.h"
#include "support/allocation_counter.h"
#include "support/test_engine.h"
#include "support/ui_probe.h"

namespace fennec {
namespace {

// A list 400 units wide at the centre of the screen with three items; the first item
// holds a button that counts clicks; selection changes go to the probe's items.
constexpr const char* kList = R"({"objects": [
  {"name": "Probe", "components": [{"type": "UiProbe"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "List", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 200]}, {"type": "Image"},
      {"type": "ScrollSnap", "content": "Canvas/List/Content", "startingItem": 0,
       "onSelectionChanged": [{"target": "Probe:UiProbe", "method": "Item"}]}],
     "children": [
      {"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}], "children": [
        {"name": "Item0", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}], "children": [
          {"name": "Play", "components": [{"type": "RectTransform"}, {"type": "Image"},
            {"type": "Button", "onClick": [{"target": "Probe:UiProbe", "method": "Hit"}]}]}]},
        {"name": "Item1", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}]},
        {"name": "Hidden", "active": false},
        {"name": "Item2", "components": [{"type": "RectTransform", "sizeDelta": [400, 200]}]}]}]}]}
]})";

class ScrollSnapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test::LoadSceneText(*engine, kList).empty());
    list = engine->Find("Canvas/List")->GetComponent<ScrollSnap>();
    probe = engine->Find("Probe")->GetComponent<test::UiProbe>();
  }
  // A finger drags from the list's centre by dx screen pixels over a few frames.
  void Swipe(float dx) {
    test::QueuePointer(*engine, InputEvent::Kind::TouchBegin, 0, 640, 360);
    engine.Run(1);
    for (int i = 1; i <= 4; ++i) {
      test::QueuePointer(*engine, InputEvent::Kind::TouchMove, 0, 640 + dx * static_cast<float>(i) / 4, 360);
      engine.Run(1);
    }
    test::QueuePointer(*engine, InputEvent::Kind::TouchEnd, 0, 640 + dx, 360);
    engine.Run(1);
  }
  float ContentX() {
    return engine->Find("Canvas/List/Content")->GetComponent<RectTransform>()->anchoredPosition.x;
  }

  test::TestEngine engine;
  ScrollSnap* list = nullptr;
  test::UiProbe* probe = nullptr;
};

TEST_F(ScrollSnapTest, SwipesSnapToTheNextItemAndReportIt) {
  EXPECT_EQ(list->itemCount(), 3);  // the inactive child is no item
  EXPECT_EQ(list->currentItem(), 0);
  Swipe(-150);  // leftwards: on to the next item
  EXPECT_EQ(list->currentItem(), 1);
  EXPECT_TRUE(probe->items.empty());  // still snapping
  engine.Run(30);
  EXPECT_EQ(probe->items, (std::vector<int>{1}));
  EXPECT_FLOAT_EQ(list->position(), 1);
  EXPECT_FLOAT_EQ(ContentX(), -400);
  EXPECT_FLOAT_EQ(
      engine->Find("Canvas/List/Content/Item2")->GetComponent<RectTransform>()->anchoredPosition.x, 800);

  Swipe(40);  // 0.1 of an item back: not enough, it settles where it was
  engine.Run(30);
  EXPECT_EQ(list->currentItem(), 1);
  EXPECT_EQ(probe->items, (std::vector<int>{1}));

  Swipe(-900);  // far past the end: the last item
  engine.Run(60);
  EXPECT_EQ(list->currentItem(), 2);
  EXPECT_EQ(probe->items, (std::vector<int>{1, 2}));
  EXPECT_EQ(probe->hits, 0);  // the drag began on the button; no click
}

TEST_F(ScrollSnapTest, JumpsAreAtOnceStepsAnimateAndBothReportTheNewItem) {
  list->GoToItem(2);
  EXPECT_FLOAT_EQ(list->position(), 2);
  EXPECT_FLOAT_EQ(ContentX(), -800);
  EXPECT_EQ(probe->items, (std::vector<int>{2}));
  list->GoToItem(2);  // already there: nothing new to report
  list->GoToItem(9);  // clamped
  EXPECT_EQ(probe->items, (std::vector<int>{2}));

  list->PreviousItem();
  EXPECT_EQ(list->currentItem(), 1);
  engine.Run(1);
  EXPECT_GT(list->position(), 1);
  EXPECT_LT(list->position(), 2);
  engine->time().timeScale = 0;  // a paused game: the list still moves
  engine.Run(30);
  EXPECT_EQ(probe->items, (std::vector<int>{2, 1}));
  EXPECT_FLOAT_EQ(list->position(), 1);

  list->PreviousItem();
  list->PreviousItem();  // already at the first once this one is done
  engine.Run(30);
  EXPECT_EQ(probe->items, (std::vector<int>{2, 1, 0}));
  test::Tap(*engine, 640, 360);  // at rest, the item's button clicks
  EXPECT_EQ(probe->hits, 1);
}

TEST_F(ScrollSnapTest, SnappingAndRestingFramesAllocateNothing) {
  engine.Run(2);
  list->NextItem();
  {
    test::AllocationCounter count;
    engine.Run(5);  // on the way, not there yet
    EXPECT_EQ(count.allocations(), 0u);
  }
  EXPECT_GT(list->position(), 0);
  engine.Run(30);
  test::AllocationCounter count;
  engine.Run(5);
  EXPECT_EQ(count.allocations(), 0u);
  EXPECT_EQ(probe->items, (std::vector<int>{1}));
}

TEST(ScrollSnap, AnEmptyListHasNoCurrentItemAndIgnoresEverything) {
  test::TestEngine engine;
  ASSERT_TRUE(test::LoadSceneText(*engine, R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "List", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "ScrollSnap"}]}]}]})")
                  .empty());
  auto* list = engine->Find("Canvas/List")->GetComponent<ScrollSnap>();
  int reports = 0;
  list->onSelectionChanged.AddListener([&](int) { ++reports; });
  EXPECT_EQ(list->currentItem(), -1);
  list->GoToItem(3);
  list->NextItem();
  test::QueuePointer(*engine, InputEvent::Kind::TouchBegin, 0, 640, 360);
  test::QueuePointer(*engine, InputEvent::Kind::TouchMove, 0, 500, 360);
  test::QueuePointer(*engine, InputEvent::Kind::TouchEnd, 0, 500, 360);
  engine.Run(5);
  EXPECT_EQ(list->currentItem(), -1);
  EXPECT_EQ(reports, 0);
  EXPECT_EQ(list->item(0), nullptr);
}

}  // namespace
}  // namespace fennec
