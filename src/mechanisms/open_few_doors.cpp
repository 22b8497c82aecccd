#include "mechanisms/open_few_doors.h"

#include "mechanisms/activate_object.h"
#include "mechanisms/door_controller.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/reflection/reflect.h"
#include "platform/scene/game_object.h"

namespace fennec {

// Closing here only plays the door shut: its levers stay as they are, since the switch
// that closes it is the one that opens it again.
void OpenFewDoors::OpenDoors() {
  for (const Ref<GameObject>& ref : Doors) {
    GameObject* object = ref.get();
    auto* door = object != nullptr ? object->GetComponent<DoorController>() : nullptr;
    if (door == nullptr) continue;
    if (door->isOpen) {
      if (auto* animation = object->GetComponent<Animation>()) animation->Play("DoorClose");
      door->isOpen = false;
      if (auto* sound = GetComponent<AudioSource>()) sound->Play();
    } else {
      door->Open();
    }
    if (auto* activator = GetComponent<ActivateObject>()) activator->StartCameraTrip();
  }
}

namespace {

const bool kRegistered = RegisterComponent<OpenFewDoors>("OpenFewDoors", [](auto& t) {
  t.Field("Doors", &OpenFewDoors::Doors);
  t.Operation("OpenDoors", &OpenFewDoors::OpenDoors);
});

}  // namespace
}  // namespace fennec
