/*
 * Turns the back key and a trip to the background into a stopped level under the main menu, and
 * back again. Update polls the key and OnApplicationPause hears of the background; both end in
 * DoPause, which MayPause must allow first, and Update alone also reaches UnPause. DoPause and
 * UnPause mirror each other over state shared with other components: the cover's dimming,
 * MenuPanels' main menu panel, isPaused and the engine's time scale. Whether a level is being
 * played or loaded is read from StartOptions.
 */
#include "menus/pause.h"

#include "menus/menu_panels.h"
#include "menus/start_options.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/reflection/reflect.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "shared/find_in_children.h"
#include "story/cover_image.h"
#include "story/video_object.h"

namespace fennec {
namespace {

constexpr float kDimmed = 0.75f;
constexpr float kDimTime = 0.25f;  // seconds of real time

bool InGame() {
  const StartOptions* options = StartOptions::Current.get();
  return options != nullptr && options->inGame;
}

bool Loading() {
  const StartOptions* options = StartOptions::Current.get();
  return options != nullptr && options->isLoadingScene;
}

}  // namespace

Ref<Pause> Pause::Current;

void Pause::Awake() {
  // A second instance returns here, so the first one stays Current and IsLive() is false for the
  // newcomer in all its callbacks.
  if (Current != nullptr && !IsLive()) return;
  Current = this;
}

bool Pause::MayPause() const { return InGame() && !Loading() && !VideoObject::IsPlaying; }

void Pause::Update() {
  if (!IsLive()) return;
  const auto* input = engine().system<Input>();
  if (input == nullptr) return;
  if (!input->GetButtonDown("Cancel") && !input->GetKeyDown(KeyCode::Escape)) return;
  // Pausing now would take over the cover fade of the scene change, whose end loads
  // the scene: the game would be stuck loading for ever.
  if (Loading()) return;
  if (!isPaused) {
    if (!MayPause()) return;
    DoPause();
    if (auto* virtualInput = engine().system<VirtualInput>()) virtualInput->ReleaseButton("Cancel");
    return;
  }
  if (!InGame()) return;
  const MenuPanels* panels = MenuPanels::Current.get();
  // CurrentPanel is none while a panel fades, so a second press just after pausing does nothing
  // until the menu has fully opened.
  if (panels != nullptr && panels->inMainMenu && panels->CurrentPanel != nullptr &&
      panels->CurrentPanel == panels->MainMenuPanel)
    UnPause();
}

void Pause::OnApplicationPause(bool paused) {
  // With the isPaused test, leaving the game from its pause menu does not open the main menu
  // panel, and count it, a second time.
  if (!IsLive() || !paused || isPaused || !MayPause()) return;
  DoPause();
}

void Pause::DoPause() {
  if (GameObject* group = modes.get()) group->SetActive(false);
  if (GameObject* bar = buttons.get()) {
    if (auto* canvas = bar->GetComponent<Canvas>()) canvas->SetEnabled(true);
    // Shown only on the pause menu, where it has something to resume.
    if (GameObject* resume = FindInChildren(bar, "ResumeButton")) {
      resume->SetActive(true);
      if (auto* button = resume->GetComponent<Button>()) button->Select();
    }
  }
  if (CoverImage* cover = CoverImage::Current.get()) cover->Fade(CoverType::Plain, kDimmed, kDimTime);
  if (MenuPanels* panels = MenuPanels::Current.get()) panels->OpenMainMenuPanel();
  isPaused = true;
  // The cover and the panel fade in real time, so they still finish with the time scale at 0.
  engine().time().timeScale = 0;
}

void Pause::UnPause() {
  // A stray call must not close a panel that was not opened by a pause, nor restart a time scale
  // that something else stopped.
  if (!isPaused) return;
  if (GameObject* resume = FindInChildren(buttons.get(), "ResumeButton")) resume->SetActive(false);
  MenuPanels* panels = MenuPanels::Current.get();
  if (panels != nullptr) {
    if (GameObject* counter = panels->CrystalsCont.get()) counter->SetActive(false);
  }
  if (CoverImage* cover = CoverImage::Current.get()) cover->Fade(CoverType::Plain, 0, kDimTime);
  if (panels != nullptr) panels->CloseMainMenuPanel();
  isPaused = false;
  engine().time().timeScale = 1;
}

namespace {

const bool kRegistered = RegisterComponent<Pause>("Pause", [](auto& t) {
  t.Field("isPaused", &Pause::isPaused);
  t.Field("buttons", &Pause::buttons);
  t.Field("modes", &Pause::modes);
  t.Operation("DoPause", &Pause::DoPause);
  t.Operation("UnPause", &Pause::UnPause);
});

}  // namespace
}  // namespace fennec
