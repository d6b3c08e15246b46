/*
 * Keeps SDL textures under ids and works out, as each is made from pixels, what a CPU renderer can
 * skip when drawing it. Create converts RGBA8888 input to format_, uploads it, finds opacity and
 * covered runs, then passes everything to Adopt, which also takes ready-made textures. Find looks
 * an id up. Remove drops the id at once but moves its SDL textures to retired_, where they live
 * until FreeRetired or the destructor.
 */
#include "backend/sdl/SdlTextures.h"

#include <algorithm>
#include <string>

namespace backend {

namespace {

// The target's pixel layout with its padding byte used for alpha.
Uint32 TextureFormatFor(SDL_Window* window, Uint32 target) {
  // Only an unknown target asks the window. With no window either, the switch ends in its default,
  // RGBA8888.
  if (target == SDL_PIXELFORMAT_UNKNOWN && window != nullptr) target = SDL_GetWindowPixelFormat(window);
  switch (target) {
    case SDL_PIXELFORMAT_RGB888:
    case SDL_PIXELFORMAT_ARGB8888:
      return SDL_PIXELFORMAT_ARGB8888;
    case SDL_PIXELFORMAT_BGR888:
    case SDL_PIXELFORMAT_ABGR8888:
      return SDL_PIXELFORMAT_ABGR8888;
    case SDL_PIXELFORMAT_BGRX8888:
    case SDL_PIXELFORMAT_BGRA8888:
      return SDL_PIXELFORMAT_BGRA8888;
    default:
      return SDL_PIXELFORMAT_RGBA8888;
  }
}

bool Opaque(const uint32_t* rgba, int count) {
  for (int i = 0; i < count; ++i) {
    if ((rgba[i] & 0xffu) != 0xffu) return false;
  }
  return true;
}

// RGBA8888 to ARGB8888, both packed: alpha moves from the low byte to the high one. SDL's
// generic converter takes several times longer over a megapixel of sprites.
void ToArgb(const uint32_t* rgba, size_t count, uint32_t* argb) {
  // For example 0x11223380 (alpha 0x80 lowest) becomes 0x00112233 | 0x80000000 = 0x80112233.
  for (size_t i = 0; i < count; ++i) argb[i] = (rgba[i] >> 8) | (rgba[i] << 24);
}

// Small tiles: a text or a star leaves most of a larger tile clear.
constexpr int kTile = 4;

// Covers x0 to x1 and y0 to y1, ends excluded, and stops at the first pixel with any alpha.
bool TileCovered(const uint32_t* argb, int w, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    const uint32_t* row = argb + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = x0; x < x1; ++x) {
      if ((row[x] >> 24) != 0) return true;
    }
  }
  return false;
}

}  // namespace

// Joins neighbouring covered tiles of one tile row into a single rectangle; rows are not joined
// with each other. With w = 10 and h = 4, a lone visible pixel at x = 5 gives {4, 0, 4, 4}, and
// one at x = 9 gives {8, 0, 2, 4}, as the last tile is cut to the picture.
void SdlTextures::CoveredRuns(const uint32_t* argb, int w, int h, std::vector<SDL_Rect>* runs) {
  runs->clear();
  for (int y = 0; y < h; y += kTile) {
    const int y1 = std::min(h, y + kTile);
    int start = -1;
    for (int x = 0; x < w; x += kTile) {
      const int x1 = std::min(w, x + kTile);
      const bool covered = TileCovered(argb, w, x, y, x1, y1);
      if (covered && start < 0) start = x;
      if (!covered && start >= 0) {
        runs->push_back(SDL_Rect{start, y, x - start, y1 - y});
        start = -1;
      }
    }
    // A run that reaches the right edge meets no clear tile to close it, so it is closed here.
    if (start >= 0) runs->push_back(SDL_Rect{start, y, w - start, y1 - y});
  }
}

Uint32 SdlTextures::FormatFor(SDL_Window* window) { return TextureFormatFor(window, SDL_PIXELFORMAT_UNKNOWN); }

SdlTextures::SdlTextures(SDL_Renderer* renderer, Uint32 targetFormat, eng::Log& log, bool keepPixels)
    : renderer_(renderer), log_(log), format_(TextureFormatFor(SDL_RenderGetWindow(renderer), targetFormat)) {
  SDL_RendererInfo info{};
  // A failed query counts as not software, which turns keepPixels_ off as well.
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
              SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
  keepPixels_ = keepPixels && software_;
}

// Must run while the renderer is alive, since destroying an SDL renderer destroys its textures
// too. Remove takes handles out of textures_, so none is freed twice here.
SdlTextures::~SdlTextures() {
  FreeRetired();
  for (auto& [id, t] : textures_) {
    SDL_DestroyTexture(t.texture);
    for (Scaled& c : t.scaled) {
      if (c.texture != nullptr) SDL_DestroyTexture(c.texture);
    }
  }
}

eng::TextureId SdlTextures::Adopt(SDL_Texture* texture, bool opaque, std::vector<SDL_Rect> covered,
                                  std::vector<uint32_t> argb) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const eng::TextureId id = nextId_++;
  Texture& t = textures_[id];
  t.texture = texture;
  t.opaque = opaque;
  t.covered = std::move(covered);
  // Room for all the scaled copies up front: adding up to kScaledSizes moves none of them.
  t.scaled.reserve(kScaledSizes);
  SDL_QueryTexture(texture, nullptr, nullptr, &t.w, &t.h);
  // Pixels of any other length are dropped, so a filled argb has exactly w * h entries.
  if (keepPixels_ && argb.size() == static_cast<size_t>(t.w) * static_cast<size_t>(t.h)) t.argb = std::move(argb);
  return id;
}

eng::TextureId SdlTextures::Create(int w, int h, const uint32_t* rgbaPixels) {
  // 0 stands for failure: nextId_ starts at 1.
  if (w <= 0 || h <= 0 || rgbaPixels == nullptr) return 0;
  // RGBA8888 is a packed format: (r << 24) | ... in a uint32, whatever the byte order.
  SDL_Texture* t = SDL_CreateTexture(renderer_, format_, SDL_TEXTUREACCESS_STATIC, w, h);
  if (t == nullptr) {
    log_.Error(std::string("canvas: cannot create a texture: ") + SDL_GetError());
    return 0;
  }
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  const uint32_t* pixels = rgbaPixels;
  if (format_ == SDL_PIXELFORMAT_ARGB8888) {
    converted_.resize(count);
    ToArgb(rgbaPixels, count, converted_.data());
    pixels = converted_.data();
  } else if (format_ != SDL_PIXELFORMAT_RGBA8888) {
    converted_.resize(count);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA8888, rgbaPixels, w * 4, format_, converted_.data(), w * 4);
    pixels = converted_.data();
  }
  SDL_UpdateTexture(t, nullptr, pixels, w * 4);
  const bool opaque = Opaque(rgbaPixels, w * h);
  std::vector<SDL_Rect> covered;
  std::vector<uint32_t> argb;
  if ((!opaque && software_) || keepPixels_) {
    // converted_ holds ARGB8888 only when that is format_; for other layouts the input is
    // converted once more, into argb_.
    const uint32_t* asArgb = converted_.data();
    if (format_ != SDL_PIXELFORMAT_ARGB8888) {
      argb_.resize(count);
      ToArgb(rgbaPixels, count, argb_.data());
      asArgb = argb_.data();
    }
    if (!opaque) CoveredRuns(asArgb, w, h, &covered);
    if (keepPixels_) argb.assign(asArgb, asArgb + count);
  }
  return Adopt(t, opaque, std::move(covered), std::move(argb));
}

// The pointer stays good while other textures are added, as unordered_map does not move its
// elements, but not past Remove of this id.
SdlTextures::Texture* SdlTextures::Find(eng::TextureId id) {
  const auto it = textures_.find(id);
  return it != textures_.end() ? &it->second : nullptr;
}

void SdlTextures::Remove(eng::TextureId id) {
  const auto it = textures_.find(id);
  if (it == textures_.end()) return;
  retired_.push_back(it->second.texture);
  for (Scaled& c : it->second.scaled) {
    if (c.texture != nullptr) retired_.push_back(c.texture);
  }
  textures_.erase(it);
}

void SdlTextures::FreeRetired() {
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  retired_.clear();
}

}  // namespace backend
