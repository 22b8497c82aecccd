#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>

namespace fennec {

class Content;

// The pictures of the content, content/art/NAME.png, as textures of one SDL renderer,
// each loaded on first use and kept; a name without a picture is remembered too, so a
// frame never looks twice (and never allocates once everything has been seen).
class ArtCache {
 public:
  explicit ArtCache(const Content& content) : content_(content) {}
  ~ArtCache();
  ArtCache(const ArtCache&) = delete;
  ArtCache& operator=(const ArtCache&) = delete;

  // Textures belong to their renderer: changing it lets go of every one.
  void SetTarget(SDL_Renderer* target);

  // The picture named `name`, or nullptr when there is none (said once) or no target.
  SDL_Texture* Sprite(std::string_view name);
  // A white dot fading from its centre to its rim, for particles and glares.
  SDL_Texture* Glow();

 private:
  void Release();

  const Content& content_;
  SDL_Renderer* target_ = nullptr;
  std::map<std::string, SDL_Texture*, std::less<>> sprites_;
  SDL_Texture* glow_ = nullptr;
};

}  // namespace fennec
