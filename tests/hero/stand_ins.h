#pragma once

#include <vector>

#include "combat/basic_stats.h"
#include "platform/scene/component.h"

namespace fennec::test {

// An enemy's statistics that keep every hit they are given, as the game's enemies will
// read them: what is subtracted, what is shown, whether a block may stop it.
class RecordingStats : public BasicStats {
 public:
  struct Hit {
    float damage, damageToShow;
    bool canBeBlocked;
  };
  std::vector<Hit> hits;

  void TakeDamage(float damage, float damageToShow, bool canBeBlocked) override;
};

}  // namespace fennec::test
