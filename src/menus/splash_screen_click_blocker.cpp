/*
 * Removes its own object shortly after the first frame, once Start has had the navigator set up
 * the mode buttons.
 */
#include "menus/splash_screen_click_blocker.h"

#include "menus/menu_panels.h"
#include "platform/core/engine.h"
#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

constexpr double kRemoveAfter = 0.5;  // seconds of real time

}  // namespace

void SplashScreenClickBlocker::Start() {
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->ShowHideModes();
}

void SplashScreenClickBlocker::Update() {
  // The flag is raised when the removal is scheduled, not when it happens, so the later frames of
  // the wait start no second sequence.
  if (isDestroyed) return;
  isDestroyed = true;
  StartSequence(RemoveLater());
}

Sequence SplashScreenClickBlocker::RemoveLater() {
  co_await WaitForSecondsRealtime(kRemoveAfter);
  engine().Destroy(&gameObject());
}

namespace {

const bool kRegistered = RegisterComponent<SplashScreenClickBlocker>("SplashScreenClickBlocker", [](auto& t) {
  t.Field("isDestroyed", &SplashScreenClickBlocker::isDestroyed);
});

}  // namespace
}  // namespace fennec
