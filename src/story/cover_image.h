#pragma once

#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/sequence/sequence.h"
#include "story/cover_type.h"

namespace fennec {

class Image;

// The game-wide screen cover: three full-screen images whose transparency is faded to
// hide scene changes, deaths and respawns, or to dim the level behind menus. Fades run
// on real time, so they finish while the game is stopped. While a cover is on its way
// to being visible the on-screen controls are hidden.
class CoverImage : public Component {
 public:
  static Ref<CoverImage> Current;  // the first cover that woke, while it lives

  Ref<Image> plainImage;
  Ref<Image> gradientImage;
  Ref<Image> gradientRedImage;
  Ref<GameObject> mobileControls;  // the on-screen control panel, when there is one

  // Fades the chosen image's alpha to `toAlpha` over `seconds` of real time, then calls
  // `completeCallback`. A new fade stops the one in progress (whose callback then never
  // comes). A cover whose image is missing, or that is asleep, ends at once and still
  // calls back, so that a death or a scene change goes on.
  void Fade(CoverType coverType, float toAlpha, float seconds, std::function<void()> completeCallback = {});

  void Awake() override;

 private:
  Image* ImageOf(CoverType type) const;
  Sequence FadeImage(Ref<Image> image, float toAlpha, float seconds, std::function<void()> done);
  // Hiding lets go of every virtual input the controls hold, so the hero stops.
  void HideControls();
  void ShowControls();
  static void Finish(Image& image, float toAlpha);

  SequenceHandle running_;
};

}  // namespace fennec
