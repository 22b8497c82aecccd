#pragma once

#include <cstdint>

namespace fennec {

// Which list of levels is being played.
enum class GameType : int32_t {
  HISTORY = 0,    // the story levels
  ADVENTURE = 1,  // the adventure levels
  SURVIVAL = 2,   // declared; nothing selects it
};

}  // namespace fennec
