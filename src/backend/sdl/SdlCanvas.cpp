#include "backend/sdl/SdlCanvas.h"

#include <cmath>

#include "backend/local/LocalFileWriter.h"
#include "backend/local/PngEncoder.h"

namespace backend {

namespace {

Uint8 To8(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

// The painter's quad: corners bottom-left, bottom-right, top-right, top-left as two
// triangles of one fan.
bool IsQuadFan(const int* idx) {
  return idx[0] == 0 && idx[1] == 1 && idx[2] == 2 && idx[3] == 0 && idx[4] == 2 && idx[5] == 3;
}

bool AllTransparent(const eng::Vertex* v, int n) {
  for (int i = 0; i < n; ++i) {
    if (To8(v[i].color.a) != 0) return false;
  }
  return true;
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, int width, int height, eng::Log& log, Uint32 targetFormat,
                     SDL_Surface* target)
    : renderer_(renderer),
      width_(width),
      height_(height),
      log_(log),
      textures_(renderer, targetFormat, log, SoftBlend::Drawable(target)),
      texts_(renderer, textures_, log),
      fastPaths_(renderer, textures_, width, height, target) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  verts_.reserve(1024);
  // On a GPU's renderer plain colour is drawn as one white texel stretched and tinted, the
  // colour times 1: every draw then takes the textured program, and a driver that compiles
  // its shaders as they are first drawn (Mesa's llvmpipe: about 3.5 ms of the first frame under
  // Xvfb) has one program fewer to compile. SDL's software renderer fills faster than it copies.
  if (!textures_.Software()) {
    const uint32_t white = 0xffffffffu;
    white_ = textures_.Find(textures_.Create(1, 1, &white));
    if (white_ != nullptr) fastPaths_.SetPlain(white_->texture);
  }
}

void SdlCanvas::Clear(eng::Color c) {
  fastPaths_.NextFrame();
  textures_.FreeRetired();
  fastPaths_.Clear(SDL_Color{To8(c.r), To8(c.g), To8(c.b), To8(c.a)});
}

void SdlCanvas::LinkPrograms() {
  const SDL_Vertex corner[3] = {{{0, 0}, {0, 0, 0, 255}, {0, 0}}, {{1, 0}, {0, 0, 0, 255}, {1, 0}},
                                {{0, 1}, {0, 0, 0, 255}, {0, 1}}};
  // Plain colour takes the textured program where there is a white texel for it.
  if (white_ != nullptr) {
    SDL_RenderGeometry(renderer_, white_->texture, corner, 3, nullptr, 0);
  } else {
    SDL_RenderGeometry(renderer_, nullptr, corner, 3, nullptr, 0);
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  SDL_RenderFlush(renderer_);
}

void SdlCanvas::DrawGeometry(eng::TextureId tex, const eng::Vertex* v, int nv, const int* indices, int ni) {
  if (nv <= 0 || ni <= 0) return;
  // Blending at alpha 0 leaves every pixel as it was.
  if (AllTransparent(v, nv)) return;
  SdlTextures::Texture* entry = tex != 0 ? textures_.Find(tex) : nullptr;
  if (nv == 4 && ni == 6 && IsQuadFan(indices) && (tex == 0 || entry != nullptr) && fastPaths_.DrawRect(entry, v)) {
    return;
  }
  if (tex == 0) entry = white_;
  SDL_Texture* texture = entry != nullptr ? entry->texture : nullptr;
  fastPaths_.ClearNow();
  if (texture != nullptr) {
    // A rect drawn before may have left its own modulation on the texture.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  }
  verts_.resize(static_cast<size_t>(nv));
  for (int i = 0; i < nv; ++i) {
    const eng::Vertex& s = v[i];
    verts_[static_cast<size_t>(i)] = SDL_Vertex{
        {s.x, s.y}, {To8(s.color.r), To8(s.color.g), To8(s.color.b), To8(s.color.a)}, {s.u, s.v}};
  }
  SDL_RenderGeometry(renderer_, texture, verts_.data(), nv, indices, ni);
}

// The drawn area in output pixels: on a window with a logical size that is the letterboxed
// viewport scaled up, not the logical size. SDL hands the viewport back in whole logical
// pixels, so this can be a pixel off the real one, either way.
bool SdlCanvas::ReadBackArea(SDL_Rect* area) const {
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  area->x = static_cast<int>(std::lround(static_cast<float>(viewport.x) * sx));
  area->y = static_cast<int>(std::lround(static_cast<float>(viewport.y) * sy));
  area->w = static_cast<int>(std::lround(static_cast<float>(viewport.w) * sx));
  area->h = static_cast<int>(std::lround(static_cast<float>(viewport.h) * sy));
  return area->w > 0 && area->h > 0;
}

bool SdlCanvas::SavePng(const std::string& path) {
  eng::ScreenCapture::Picture picture;
  if (!ReadPixels(&picture.width, &picture.height, &picture.rgb)) return false;
  std::vector<uint8_t> png;
  std::string error;
  // A full disk must not pass for a saved screenshot: the checked writer reports every call.
  const bool ok = PngEncoder::Encode(picture, &png, &error) &&
                  LocalFileWriter().Write(path, {reinterpret_cast<const char*>(png.data()), png.size()}, &error);
  if (!ok) log_.Error("canvas: cannot save " + path + ": " + error);
  return ok;
}

// The frame as drawn, converted to RGB by SDL; screenshots are made from it too.
bool SdlCanvas::ReadPixels(int* width, int* height, std::vector<uint8_t>* rgb) {
  SDL_Rect area{};
  if (rgb == nullptr || !ReadBackArea(&area)) return false;
  fastPaths_.ClearNow();
  const int w = area.w, h = area.h;
  rgb->assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0);
  // The area given, never the viewport: SDL reads the viewport's rows whole into the buffer, and
  // a viewport a pixel wider or taller than the buffer wrote past its end (at a canvas of
  // 553 x 1197 the page then crashed).
  if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGB24, rgb->data(), w * 3) != 0) {
    log_.Error(std::string("canvas: cannot read the frame back: ") + SDL_GetError());
    rgb->clear();
    return false;
  }
  *width = w;
  *height = h;
  return true;
}

}  // namespace backend
