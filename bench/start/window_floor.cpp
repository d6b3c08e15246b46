// The least a window start can cost: the same libraries as the game, the window and renderer
// it asks for, one cleared frame presented, then out. Timed beside the game's own window start.
// With --picture the frame also shows one screen-sized picture: the least a first frame with
// anything drawn in it costs, since a driver may build its drawing code only when it first draws.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kWidth = 540;
constexpr int kHeight = 1080;

bool DrawPicture(SDL_Renderer* renderer) {
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      pixels[static_cast<size_t>(y) * kWidth + x] = 0xff000000u | static_cast<uint32_t>(x % 256) << 16 |
                                                    static_cast<uint32_t>(y % 256) << 8 | 0x40u;
    }
  }
  SDL_Texture* picture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight);
  if (picture == nullptr) return false;
  SDL_UpdateTexture(picture, nullptr, pixels.data(), kWidth * 4);
  SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_NONE);
  // SDL draws a queued copy of a texture before it destroys it, so the frame keeps the picture.
  const bool ok = SDL_RenderCopy(renderer, picture, nullptr, nullptr) == 0;
  SDL_DestroyTexture(picture);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool picture = argc > 1 && std::strcmp(argv[1], "--picture") == 0;
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Window* window = SDL_CreateWindow("Shardwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                        SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) return 1;
  SDL_RenderSetLogicalSize(renderer, kWidth, kHeight);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  if (picture && !DrawPicture(renderer)) return 1;
  SDL_RenderPresent(renderer);
  // On the clock of the game's own line, which starts with SDL.
  std::fprintf(stderr, "window: first frame shown %llu ms after start-up\n",
               static_cast<unsigned long long>(SDL_GetTicks64()));
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
