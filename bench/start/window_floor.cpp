// The least a window start can cost: the same libraries as the game, the window and renderer
// it asks for, one cleared frame presented, then out. Timed beside the game's own window start.
#include <SDL.h>

#include <cstdio>

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Window* window =
      SDL_CreateWindow("Shardwick", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 1080, SDL_WINDOW_RESIZABLE);
  if (window == nullptr) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) return 1;
  SDL_RenderSetLogicalSize(renderer, 540, 1080);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  // On the clock of the game's own line, which starts with SDL.
  std::fprintf(stderr, "window: first frame shown %llu ms after start-up\n",
               static_cast<unsigned long long>(SDL_GetTicks64()));
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
