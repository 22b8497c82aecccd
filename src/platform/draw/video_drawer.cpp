/*
 * Finds the video to show, blacks out the screen and fits the picture into it. The search cannot
 * leave ForEachObject early, so once a player is found the callback just returns.
 */
#include "platform/draw/video_drawer.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/draw/art_cache.h"
#include "platform/draw/painter.h"
#include "platform/video/video_player.h"

namespace fennec {

void VideoDrawer::Draw(const Engine& engine, Painter& painter) {
  const VideoPlayer* shown = nullptr;
  engine.ForEachObject([&](GameObject& o) {
    if (shown != nullptr || !o.activeInHierarchy()) return;
    const auto* player = o.GetComponent<VideoPlayer>();
    if (player != nullptr && player->enabled() && player->isPlaying() && player->targetCamera != nullptr)
      shown = player;
  });
  if (shown == nullptr) return;
  const auto w = static_cast<float>(engine.screen().width), h = static_cast<float>(engine.screen().height);
  // Comes before the picture is looked up, so the screen is black even when there is none.
  painter.Quad({Vector2{0, h}, {w, h}, {w, 0}, {0, 0}}, Color::Black());
  SDL_Texture* picture = art_.Sprite(shown->picture());
  int pw = 0, ph = 0;
  if (picture == nullptr || SDL_QueryTexture(picture, nullptr, nullptr, &pw, &ph) != 0 || pw <= 0 || ph <= 0)
    return;
  // A 640 by 480 picture on 1920 by 1080 scales by min(3, 2.25), giving 1440 by 1080 with 240
  // pixels free on each side.
  const float scale = std::min(w / static_cast<float>(pw), h / static_cast<float>(ph));
  const float x0 = (w - static_cast<float>(pw) * scale) / 2, y0 = (h - static_cast<float>(ph) * scale) / 2;
  const float x1 = w - x0, y1 = h - y0;
  painter.Quad({Vector2{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}, Color::White(), picture);
}

}  // namespace fennec
