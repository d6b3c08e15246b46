// The headless canvas blends part of each frame straight into its surface: the frames must be
// the ones SDL's renderer alone draws, pixel for pixel, through menus and play.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "backend/headless/OffscreenCanvas.h"
#include "backend/sdl/SdlCanvas.h"
#include "core/GameCore.h"
#include "engine/SceneRenderer.h"
#include "support/GameScene.h"
#include "support/MemoryLog.h"

namespace {

// A software renderer on a surface of the same layout, drawn through SDL only.
class SdlOnlyCanvas {
 public:
  SdlOnlyCanvas(int w, int h, eng::Log& log) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    canvas_ = std::make_unique<backend::SdlCanvas>(renderer_, w, h, log, SDL_PIXELFORMAT_ARGB8888);
  }
  ~SdlOnlyCanvas() {
    canvas_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  backend::SdlCanvas& canvas() { return *canvas_; }

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<backend::SdlCanvas> canvas_;
};

std::vector<uint8_t> Frame(eng::Canvas& canvas) {
  int w = 0, h = 0;
  std::vector<uint8_t> rgb;
  EXPECT_TRUE(canvas.ReadPixels(&w, &h, &rgb));
  return rgb;
}

int DifferentPixels(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  if (a.size() != b.size()) return -1;
  int count = 0;
  for (size_t i = 0; i < a.size(); i += 3) count += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
  return count;
}

TEST(SoftwareDraw, FramesBlendedIntoTheSurfaceAreSdlsOwnPixelForPixel) {
  SDL_Init(0);
  // Moments of one run (0: the menu), at the default size and at one where sprites are scaled.
  const struct {
    int w, h;
    double seconds[3];
  } cases[] = {{540, 1080, {0, 3, 12}}, {360, 740, {0, 6, -1}}};
  for (const auto& c : cases) {
    test::MemoryLog log;
    backend::OffscreenCanvas direct(c.w, c.h, log);
    SdlOnlyCanvas sdl(c.w, c.h, log);
    ASSERT_TRUE(direct.Ok());
    test::GameScene game;
    game.prefs.SetString("Tutorial", "Success");
    game.Build(c.w, c.h);
    eng::SceneRenderer drawDirect(direct.canvas(), *game.scene);
    eng::SceneRenderer drawSdl(sdl.canvas(), *game.scene);
    const eng::Color clear = eng::Color::Rgba8(0, 0, 0, 255);
    double at = 0;
    for (const double moment : c.seconds) {
      if (moment < 0) break;
      if (moment > 0 && at == 0) game.Tap("startButton");
      for (; at < moment; at += 1.0 / 120) {
        sw::GameCore::instance->lives = 3;
        game.Frame(1.0f / 120);
      }
      // Twice: the second frame draws from the kept scaled copies.
      for (int i = 0; i < 2; ++i) {
        drawDirect.Draw(*game.scene, clear);
        drawSdl.Draw(*game.scene, clear);
        EXPECT_EQ(DifferentPixels(Frame(direct.canvas()), Frame(sdl.canvas())), 0)
            << c.w << " x " << c.h << " at " << moment << " s, frame " << i;
      }
    }
  }
}

}  // namespace
