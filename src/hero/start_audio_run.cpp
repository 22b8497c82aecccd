/*
 * Hooks one animator state of the hero: entering it clears canfly if he is on the ground, and
 * leaving it plays his landing sound.
 */
#include "hero/start_audio_run.h"

#include "hero/fenech_character_controller.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace fennec {

void StartAudioRun::OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) {
  controller = animator.GetComponent<FenechCharacterController>();
  if (FenechCharacterController* c = controller.get(); c != nullptr && c->isGrounded) c->canfly = false;
}

void StartAudioRun::OnStateExit(Animator& animator, const AnimatorStateInfo&, int) {
  // The entry may have found no controller, or the reference may have gone since; it is then
  // looked up again.
  if (controller == nullptr) controller = animator.GetComponent<FenechCharacterController>();
  FenechCharacterController* c = controller.get();
  if (c == nullptr) return;
  if (AudioSource* landing = c->landingSound.get()) {
    Random& random = animator.engine().random();
    // A fresh volume and pitch for each landing keep repeated ones from sounding alike.
    landing->volume = random.Range(0.5f, 0.7f);
    landing->pitch = random.Range(0.8f, 1.5f);
    landing->Play();
  }
}

namespace {
const bool kRegistered = RegisterStateHook<StartAudioRun>("StartAudioRun", [](auto&) {});
}  // namespace

}  // namespace fennec
