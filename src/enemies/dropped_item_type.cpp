#include "enemies/dropped_item_type.h"

#include "platform/reflection/reflect.h"

namespace fennec {
namespace {

const bool kRegistered =
    RegisterEnum<DroppedItemType>("DroppedItemType", {{"Health", DroppedItemType::Health},
                                                      {"MaxHealth", DroppedItemType::MaxHealth},
                                                      {"Energy", DroppedItemType::Energy},
                                                      {"MaxEnergy", DroppedItemType::MaxEnergy},
                                                      {"Experience", DroppedItemType::Experience},
                                                      {"Coins", DroppedItemType::Coins},
                                                      {"HpBottle", DroppedItemType::HpBottle},
                                                      {"MpBottle", DroppedItemType::MpBottle},
                                                      {"Immortality", DroppedItemType::Immortality},
                                                      {"Timer", DroppedItemType::Timer},
                                                      {"Timer2", DroppedItemType::Timer2},
                                                      {"Timer3", DroppedItemType::Timer3}});

}  // namespace
}  // namespace fennec
