#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"
#include "story/cover_type.h"

namespace fennec {

class Image;

// The game-wide screen cover: three full-screen images (plain, gradient, red gradient),
// each on a canvas of its own, whose transparency is faded to hide scene changes, deaths
// and respawns, or to dim the level behind menus and dialogs. Fades run on real time,
// so they finish while the game is stopped. While any cover is up, or on its way up,
// the on-screen controls are hidden.
class CoverImage : public Component {
 public:
  static Ref<CoverImage> Current;  // the first cover that woke, while it lives

  Ref<Image> plainImage;
  Ref<Image> gradientImage;
  Ref<Image> gradientRedImage;
  // The on-screen control panel "MobileControls", looked up again on every scene change.
  Ref<GameObject> mobileControls;

  // Fades the chosen image's alpha to `toAlpha` (0..1) over `time` seconds of real
  // time, keeping its colour, then calls `completeCallback`. A time of 0 or less ends
  // on the next frame. A new fade of the same image stops the one in progress (whose
  // callback then never comes); the other images go on with theirs. A fade whose image
  // is missing, or whose cover is asleep, ends at once and still calls back, so that a
  // death or a scene change goes on.
  //
  // A fade to anything but 0 hides the controls at once, letting go of every input they
  // hold; a fade to 0 shows them again only if the other two images are clear too.
  void Fade(CoverType coverType, float toAlpha, float time, std::function<void()> completeCallback = {});

  // Whether some image is visible or fading to be: the controls then stay hidden.
  bool AnyCoverUp() const;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // One image's fade in progress.
  struct Running {
    SequenceHandle sequence;
    float toAlpha = 0;
  };

  Image* ImageOf(CoverType type) const;
  bool IsUp(CoverType type) const;
  Sequence FadeImage(CoverType type, Ref<Image> image, float toAlpha, float seconds,
                     std::function<void()> done);
  // The new scene's main camera for the three canvases, and its controls.
  void OnSceneChanged();
  void HideControls();
  void ShowControls();
  static void Finish(Image& image, float toAlpha);

  std::array<Running, 3> running_;
  uint64_t sceneListener_ = 0;
};

}  // namespace fennec
