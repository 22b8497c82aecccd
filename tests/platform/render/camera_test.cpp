/*
 * Checks how a camera maps between world and screen, and which camera counts as the main one. Both
 * tests walk a table of cases and build a fresh engine for each row, so objects and screen
 * settings start anew every time. The rows hold expectations worked out by hand, and SCOPED_TRACE
 * names the row in a failure message.
 */
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include "support/expect_rect.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

TEST(Camera, ViewRectangleAndScreenPointsFollowTheScreenShape) {
  struct Case {
    int width, height;
    float size;
    Rect view;
  };
  // orthographicSize is half the height of the view, and the width follows from the screen's
  // aspect. At 1024 x 768 and size 6 the view is 12 high and 12 * 4 / 3 = 16 wide, so around a
  // camera at (10, 2) it starts at (10 - 8, 2 - 6) = (2, -4).
  const Case cases[] = {
      {1280, 720, 5, {10 - 5 * 16.0f / 9, -3, 10 * 16.0f / 9, 10}},
      {1024, 768, 6, {10 - 8, -4, 16, 12}},
      {720, 1280, 5, {10 - 2.8125f, -3, 5.625f, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    test::TestEngine engine;
    engine->screen().width = c.width;
    engine->screen().height = c.height;
    GameObject& o = engine->CreateObject("MainCamera");
    o.transform().SetPosition({10, 2, -10});
    auto& cam = o.AddComponent<Camera>();
    cam.orthographicSize = c.size;
    const Rect v = cam.viewRect();
    test::ExpectRect(v, c.view);

    const Vector3 centre = cam.WorldToScreenPoint({10, 2, 0});
    EXPECT_NEAR(centre.x, c.width / 2.0f, 1e-3f);
    EXPECT_NEAR(centre.y, c.height / 2.0f, 1e-3f);
    // The z of a screen point is the depth in front of the camera: from z = -10 to z = 0 is 10.
    // The round trip below passes it back to land on z = 0 again.
    EXPECT_NEAR(centre.z, 10, 1e-5f);
    const Vector3 corner = cam.WorldToScreenPoint({v.x, v.y, 0});
    EXPECT_NEAR(corner.x, 0, 1e-3f);
    EXPECT_NEAR(corner.y, 0, 1e-3f);
    const Vector3 back = cam.ScreenToWorldPoint(cam.WorldToScreenPoint({7.5f, 4, 0}));
    EXPECT_NEAR(back.x, 7.5f, 1e-4f);
    EXPECT_NEAR(back.y, 4, 1e-4f);
    EXPECT_NEAR(back.z, 0, 1e-5f);
  }
}

TEST(Camera, TheMainCameraIsTheTaggedOneElseTheFirstEnabled) {
  struct Case {
    const char* name;
    // Three cameras "A", "B", "C" in scene order; `setup` changes them.
    void (*setup)(GameObject& a, GameObject& b, GameObject& c);
    const char* main;  // nullptr: none
  };
  const Case cases[] = {
      {"none tagged: the first", [](GameObject&, GameObject&, GameObject&) {}, "A"},
      {"the tagged one, wherever it is",
       [](GameObject&, GameObject&, GameObject& c) { c.SetTag("MainCamera"); }, "C"},
      {"a tagged camera switched off does not count",
       [](GameObject&, GameObject& b, GameObject&) {
         b.SetTag("MainCamera");
         b.GetComponent<Camera>()->SetEnabled(false);
       },
       "A"},
      {"nor one on an inactive object",
       [](GameObject& a, GameObject& b, GameObject&) {
         // B is tagged but inactive and A's camera is off, so the fallback has to pass over both
         // and reach C.
         b.SetTag("MainCamera");
         b.SetActive(false);
         a.GetComponent<Camera>()->SetEnabled(false);
       },
       "C"},
      {"no camera at all",
       [](GameObject& a, GameObject& b, GameObject& c) {
         for (GameObject* o : {&a, &b, &c}) o->SetActive(false);
       },
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TestEngine engine;
    GameObject* cams[3];
    for (int i = 0; i < 3; ++i) {
      cams[i] = &engine->CreateObject(std::string(1, static_cast<char>('A' + i)));
      cams[i]->AddComponent<Camera>();
    }
    c.setup(*cams[0], *cams[1], *cams[2]);
    const Camera* found = Camera::main();
    // The lookup without an argument has to agree with the one that is given this engine.
    EXPECT_EQ(found, Camera::main(*engine));
    if (c.main == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->gameObject().name(), c.main);
    }
  }
}

}  // namespace
}  // namespace fennec
