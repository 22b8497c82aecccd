/*
 * Loads one scene that holds a component of each platform kind under test, then reads the values
 * back through text paths. The scene's supporting files are written first, the engine is opened on
 * that folder, and one frame runs before anything is read. The paths have the form
 * "Object:Component.member", with list indexes as further steps, and both reading and writing go
 * through a parsed ObjectMember. A renamed member or a changed conversion therefore fails here by
 * its path.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/reflection/object_member.h"
#include "support/test_engine.h"

namespace fennec {
namespace {

// Level data reaches the animation, rendering and audio state by the names scene files
// use, and `fennec sim` reads it back the same way.
TEST(ComponentNames, SceneDataSetsAndReadsEveryPlatformComponent) {
  test::TempDir content;
  test::WriteText(content.path(), "animators/Lab.json",
                  R"({ "layers": [ { "states": [ {"name": "Idle", "loop": true} ] } ] })");
  test::WriteText(content.path(), "skeletons/Robot.json",
                  R"({ "animations": [ {"name": "idle_1", "duration": 1} ] })");
  // 0.5 s of 8-bit mono at 8 kHz.
  std::string wav = "RIFF";
  // Writes the lowest n bytes of v, least significant first, as WAV headers need them: le(8000, 4)
  // gives 40 1F 00 00 in hex.
  const auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
    return s;
  };
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data chunk's head make 36, plus 4000 of samples. Unsigned 8-bit sound rests at 0x80,
  // so the samples are silence, and 4000 of them at 8000 a second last 0.5 s.
  wav += le(36 + 4000, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(8000, 4) +
         le(1, 2) + le(8, 2) + "data" + le(4000, 4) + std::string(4000, '\x80');
  test::WriteText(content.path(), "audio/Hum.wav", wav);
  test::WriteText(content.path(), "scenes/All.json", R"({ "objects": [
    { "name": "Thing", "components": [ { "type": "Animator", "controller": "Lab", "speed": 0.5, "updateMode": "UnscaledTime" } ] },
    { "name": "Door", "components": [ { "type": "Animation", "clip": "Open", "playAutomatically": false,
                                         "clips": [ {"name": "Open", "length": 0.5}, {"name": "Shut", "length": 1, "loop": true} ] } ] },
    { "name": "Robot", "components": [ { "type": "SkeletonAnimation", "skeletonData": "Robot", "AnimationName": "idle_1",
                                          "loop": true, "timeScale": 2 } ] },
    { "name": "Body", "position": [1, 2, 0], "components": [ { "type": "SpriteRenderer", "sprite": "hero", "color": "#FF000080",
        "size": [2, 4], "sortingLayerName": "Forground", "sortingOrder": 100,
        "material": { "mainTexture": "skin", "emissionColor": [0.4, 0.3, 0.2, 0], "floats": [ {"name": "_Shininess", "value": 0.5} ] } } ] },
    { "name": "Model", "components": [ { "type": "Renderer", "size": [3, 1] } ] },
    { "name": "Laser", "components": [ { "type": "LineRenderer", "positions": [[0, 0, 0], [5, 1, 0]], "startWidth": 0.2,
                                          "endWidth": 0.1, "startColor": [1, 0, 0, 1], "useWorldSpace": false } ] },
    { "name": "Demon", "components": [ { "type": "TrailRenderer", "time": 0.3, "emitting": false, "enabled": false } ] },
    { "name": "Text", "components": [ { "type": "TextMesh", "text": "12.5", "sortingOrder": 3 } ] },
    { "name": "Boom", "components": [ { "type": "ParticleSystem", "duration": 2, "loop": false, "startLifetime": 1 } ] },
    { "name": "Flare", "components": [ { "type": "LensFlare", "brightness": 0.5, "enabled": false } ] },
    { "name": "Speaker", "components": [ { "type": "AudioSource", "clip": "Hum", "volume": 0.7, "pitch": 1.5, "loop": true,
                                            "playOnAwake": false } ] },
    { "name": "MainCamera", "position": [0, 0, -10], "components": [ { "type": "Camera", "orthographicSize": 4 } ] } ] })");
  test::TestEngine engine(content.path());
  // The camera's expected values follow from this size: 800 / 400 is an aspect of 2, and an
  // orthographicSize of 4 is half the height, so the view is 8 high and 16 wide, from -8, -4
  // around the camera.
  engine->screen().width = 800;
  engine->screen().height = 400;
  std::vector<ReadContext::Problem> problems;
  ASSERT_TRUE(engine->scenes().LoadSceneFile(content.path() / "scenes/All.json", &problems));
  // Each problem becomes a failure of its own, so a broken name in the scene is shown with its
  // place instead of as a bare count.
  for (const auto& p : problems) ADD_FAILURE() << p.where << ": " << p.message;
  // Values that come from running, such as currentStates and isPlaying, are read after this frame.
  // It is far shorter than the particle system's 2 s, so that one still plays.
  engine.Run(1);

  using nlohmann::json;
  // Bounds are the lower left corner and the size: the 2 by 4 sprite centred on 1, 2 starts at 0,
  // 0, and the 3 by 1 renderer at the origin starts at -1.5, -0.5. List indexes count from 0, so
  // clips.1 is "Shut".
  const std::pair<const char*, json> members[] = {
      {"Thing:Animator.controller", "Lab"},
      {"Thing:Animator.speed", 0.5},
      {"Thing:Animator.updateMode", "UnscaledTime"},
      {"Thing:Animator.currentStates", json::array({"Idle"})},
      {"Door:Animation.clips.1.loop", true},
      {"Door:Animation.isPlaying", false},
      {"Robot:SkeletonAnimation.skeletonData", "Robot"},
      {"Robot:SkeletonAnimation.currentAnimations", json::array({"idle_1"})},
      {"Body:SpriteRenderer.sprite", "hero"},
      {"Body:SpriteRenderer.sortingLayerName", "Forground"},
      {"Body:SpriteRenderer.sortingOrder", 100},
      {"Body:SpriteRenderer.material.mainTexture", "skin"},
      {"Body:SpriteRenderer.material.floats.0.value", 0.5},
      {"Body:SpriteRenderer.bounds", json::array({0, 0, 2, 4})},
      {"Model:Renderer.bounds", json::array({-1.5, -0.5, 3, 1})},
      {"Laser:LineRenderer.positionCount", 2},
      {"Laser:LineRenderer.positions.1", json::array({5, 1, 0})},
      {"Laser:LineRenderer.useWorldSpace", false},
      {"Demon:TrailRenderer.time", 0.3},
      {"Demon:TrailRenderer.emitting", false},
      {"Text:TextMesh.text", "12.5"},
      {"Boom:ParticleSystem.isPlaying", true},
      {"Boom:ParticleSystem.loop", false},
      {"Flare:LensFlare.brightness", 0.5},
      {"Speaker:AudioSource.clip", "Hum"},
      {"Speaker:AudioSource.isPlaying", false},
      {"Speaker:AudioSource.pitch", 1.5},
      {"MainCamera:Camera.orthographicSize", 4},
      {"MainCamera:Camera.aspect", 2},
      {"MainCamera:Camera.viewRect", json::array({-8, -4, 16, 8})},
  };
  for (const auto& [path, want] : members) {
    SCOPED_TRACE(path);
    std::string error;
    auto m = ObjectMember::Parse(path, error);
    ASSERT_TRUE(m) << error;
    json got;
    ASSERT_TRUE(ReadObjectMember(*engine, *m, got, error)) << error;
    // A value kept as a float comes back slightly off as a double, 0.3 as about 0.30000001, so
    // fractions get a tolerance. The rest must match exactly; JSON numbers compare by value, so a
    // wanted 2 also equals a read 2.0.
    if (want.is_number_float())
      EXPECT_NEAR(got.get<double>(), want.get<double>(), 1e-6);
    else
      EXPECT_EQ(got, want);
  }
  EXPECT_FALSE(engine->Find("Flare")->component(0).enabled());
  std::string error;
  json got;
  // Writable through the same names, as `fennec sim --set` does.
  ASSERT_TRUE(
      WriteObjectMember(*engine, *ObjectMember::Parse("Laser:LineRenderer.positionCount", error), 4, error))
      << error;
  ASSERT_TRUE(
      ReadObjectMember(*engine, *ObjectMember::Parse("Laser:LineRenderer.positions.3", error), got, error));
  // Growing the line from 2 points to 4 fills the new ones with zeros; index 3 is the last of
  // them.
  EXPECT_EQ(got, json::array({0, 0, 0}));
  // currentStates can be read but not set, so the write must report failure.
  EXPECT_FALSE(WriteObjectMember(*engine, *ObjectMember::Parse("Thing:Animator.currentStates", error),
                                 json::array(), error));
}

}  // namespace
}  // namespace fennec
