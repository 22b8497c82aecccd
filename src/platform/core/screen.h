#pragma once

namespace fennec {

// The display the game draws on, and the settings the game makes about it. The
// window (or `fennec sim --screen WxH`) sets the size; the game reads it.
struct Screen {
  int width = 1280;  // pixels
  int height = 720;  // pixels
  // Seconds without input before the device may dim; kNeverSleep keeps it awake (a
  // cutscene), kSystemSetting leaves it to the player's device settings.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;
  int sleepTimeout = kSystemSetting;
  // Frames per second the game asks for; -1 is the platform's default.
  int targetFrameRate = -1;
  // 0: no vertical sync; 1: wait for every display refresh.
  int vSyncCount = 1;

  float aspect() const { return height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f; }
};

}  // namespace fennec
