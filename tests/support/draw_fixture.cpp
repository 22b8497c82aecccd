/*
 * Draws an engine's frames into an in-memory picture and gives tests the means to compare colours
 * and make image files. The fixture joins the engine's render system to the target's renderer for
 * its whole life, and Load builds a scene and runs one frame so that pixels can be read straight
 * after.
 */
#include "support/draw_fixture.h"

#include <SDL_image.h>

#include "platform/draw/painter.h"
#include "platform/draw/render_system.h"
#include "support/ui_probe.h"

namespace fennec::test {

DrawFixture::DrawFixture(int width, int height, const std::filesystem::path& content)
    : engine_(content), target_(width, height) {
  EXPECT_TRUE(target_.ok()) << target_.error();
  engine_->screen().width = width;
  engine_->screen().height = height;
  engine_->system<RenderSystem>()->SetTarget(target_.renderer());
}

// Members go in reverse order, the target before the engine, so the engine must let go of the
// renderer first.
DrawFixture::~DrawFixture() { engine_->system<RenderSystem>()->SetTarget(nullptr); }

void DrawFixture::Load(const std::string& sceneJson) {
  for (const auto& p : LoadSceneText(*engine_, sceneJson)) ADD_FAILURE() << p.where << ": " << p.message;
  Run();
}

void ExpectColor(const Color& got, const Color& want, float tolerance) {
  EXPECT_NEAR(got.r, want.r, tolerance) << "red";
  EXPECT_NEAR(got.g, want.g, tolerance) << "green";
  EXPECT_NEAR(got.b, want.b, tolerance) << "blue";
}

void WritePng(const std::filesystem::path& file, int width, int height, Color (*colour)(int x, int y)) {
  std::filesystem::create_directories(file.parent_path());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  for (int y = 0; y < height; ++y) {
    // The pitch counts bytes and may include padding, so the row is found through a byte pointer
    // before the cast to pixels.
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < width; ++x) {
      const SDL_Color c = ToSdlColor(colour(x, y));
      row[x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
    }
  }
  EXPECT_EQ(IMG_SavePNG(s, file.c_str()), 0) << SDL_GetError();
  SDL_FreeSurface(s);
}

}  // namespace fennec::test
