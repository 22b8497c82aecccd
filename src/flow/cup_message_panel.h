#pragma once

#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace fennec {

class Text;

// The message announcing a newly won cup. It also keeps the cup counts that unlock the
// hero's passive items, recounted from the save data.
class CupMessagePanel : public Component {
 public:
  Ref<GameObject> cup1;  // the bronze, silver and gold pictures
  Ref<GameObject> cup2;
  Ref<GameObject> cup3;
  Ref<Text> cup1Score;  // story counts, each written followed by "/10"
  Ref<Text> cup2Score;
  Ref<Text> cup3Score;
  int32_t HistoryBronseCupsCount = 0;  // story levels completed at least once, twice, three times
  int32_t HistorySilverCupsCount = 0;
  int32_t HistoryGoldCupsCount = 0;
  int32_t bronseCupsCount = 0;  // adventure levels with an easy, medium, hard highscore
  int32_t silverCupsCount = 0;
  int32_t goldCupsCount = 0;

  void CalculateCups();

  void Awake() override;
};

}  // namespace fennec
