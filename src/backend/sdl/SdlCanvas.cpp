#include "backend/sdl/SdlCanvas.h"

#include "backend/local/LocalFileWriter.h"
#include "backend/sdl/SdlPng.h"

#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace backend {

namespace {

Uint8 To8(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

std::string FontFromFontconfig() {
  FILE* pipe = ::popen("fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null", "r");
  if (pipe == nullptr) return "";
  std::string out;
  char buf[512];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  ::pclose(pipe);
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// The target's pixel layout with its padding byte used for alpha.
Uint32 TextureFormatFor(SDL_Renderer* renderer, Uint32 target) {
  SDL_Window* window = SDL_RenderGetWindow(renderer);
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

// The painter's quad: corners bottom-left, bottom-right, top-right, top-left as two
// triangles of one fan.
bool IsQuadFan(const int* idx) {
  return idx[0] == 0 && idx[1] == 1 && idx[2] == 2 && idx[3] == 0 && idx[4] == 2 && idx[5] == 3;
}

bool SameColor(const eng::Vertex* v, int n) {
  for (int i = 1; i < n; ++i) {
    if (!(v[i].color == v[0].color)) return false;
  }
  return true;
}

bool AllTransparent(const eng::Vertex* v, int n) {
  for (int i = 0; i < n; ++i) {
    if (To8(v[i].color.a) != 0) return false;
  }
  return true;
}

// Integral within rounding: a part of a texture that starts between pixels cannot be copied.
bool Whole(float texels, int* out) {
  const long r = std::lround(texels);
  if (std::fabs(texels - static_cast<float>(r)) > 1e-3f) return false;
  *out = static_cast<int>(r);
  return true;
}

// Small tiles: a text or a star leaves most of a larger tile clear.
constexpr int kTile = 4;

bool TileCovered(const uint32_t* argb, int w, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) {
    const uint32_t* row = argb + static_cast<size_t>(y) * static_cast<size_t>(w);
    for (int x = x0; x < x1; ++x) {
      if ((row[x] >> 24) != 0) return true;
    }
  }
  return false;
}

// Runs of kTile-square tiles, row by row, that hold a pixel with alpha above 0: blending the
// rest would leave the target as it was.
void CoveredRuns(const uint32_t* argb, int w, int h, std::vector<SDL_Rect>* runs) {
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
    if (start >= 0) runs->push_back(SDL_Rect{start, y, w - start, y1 - y});
  }
}

}  // namespace

// Where fonts-dejavu-core puts it: asking fontconfig through fc-match costs a process start
// (over 10 ms), so the usual place is tried first and fontconfig only when it is not there.
constexpr const char* kDebianFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string SdlCanvas::FindFont() {
  if (const char* env = std::getenv("SHARDWICK_FONT"); env != nullptr && *env != '\0') return env;
  if (std::FILE* f = std::fopen(kDebianFont, "rb")) {
    std::fclose(f);
    return kDebianFont;
  }
  return FontFromFontconfig();
}

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, int width, int height, eng::Log& log, Uint32 targetFormat)
    : renderer_(renderer), width_(width), height_(height), log_(log) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ttf_ = TTF_Init() == 0;
  if (!ttf_) log_.Error(std::string("canvas: TTF_Init failed: ") + TTF_GetError());
  fontPath_ = FindFont();
  verts_.reserve(1024);
  textureFormat_ = TextureFormatFor(renderer_, targetFormat);
  SDL_RendererInfo info{};
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0 &&
              SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
}

SdlCanvas::~SdlCanvas() {
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  for (auto& [id, t] : textures_) {
    SDL_DestroyTexture(t.texture);
    for (Scaled& c : t.scaled) {
      if (c.texture != nullptr) SDL_DestroyTexture(c.texture);
    }
  }
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  if (ttf_) TTF_Quit();
}

eng::TextureId SdlCanvas::Adopt(SDL_Texture* texture, bool opaque, std::vector<SDL_Rect> covered) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const eng::TextureId id = nextId_++;
  Texture& t = textures_[id];
  t.texture = texture;
  t.opaque = opaque;
  t.covered = std::move(covered);
  t.scaled.reserve(kScaledSizes);
  SDL_QueryTexture(texture, nullptr, nullptr, &t.w, &t.h);
  return id;
}

eng::TextureId SdlCanvas::CreateTexture(int w, int h, const uint32_t* rgbaPixels) {
  if (w <= 0 || h <= 0 || rgbaPixels == nullptr) return 0;
  // RGBA8888 is a packed format: (r << 24) | ... in a uint32, whatever the byte order.
  SDL_Texture* t = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_STATIC, w, h);
  if (t == nullptr) {
    log_.Error(std::string("canvas: cannot create a texture: ") + SDL_GetError());
    return 0;
  }
  const uint32_t* pixels = rgbaPixels;
  if (textureFormat_ != SDL_PIXELFORMAT_RGBA8888) {
    converted_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA8888, rgbaPixels, w * 4, textureFormat_, converted_.data(), w * 4);
    pixels = converted_.data();
  }
  SDL_UpdateTexture(t, nullptr, pixels, w * 4);
  const bool opaque = Opaque(rgbaPixels, w * h);
  std::vector<SDL_Rect> covered;
  if (!opaque && software_) {
    readBack_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA8888, rgbaPixels, w * 4, SDL_PIXELFORMAT_ARGB8888, readBack_.data(), w * 4);
    CoveredRuns(readBack_.data(), w, h, &covered);
  }
  return Adopt(t, opaque, std::move(covered));
}

void SdlCanvas::Clear(eng::Color c) {
  ++frame_;
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  retired_.clear();
  SDL_SetRenderDrawColor(renderer_, To8(c.r), To8(c.g), To8(c.b), To8(c.a));
  SDL_RenderClear(renderer_);
}

bool SdlCanvas::DrawRect(Texture* texture, const eng::Vertex* v) {
  if (!SameColor(v, 4)) return false;
  // Unrotated: bottom and top edges level, left and right edges upright, in the texture too.
  if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[3].x || v[1].x != v[2].x) return false;
  if (v[0].v != v[1].v || v[2].v != v[3].v || v[0].u != v[3].u || v[1].u != v[2].u) return false;
  // The pixels whose centres lie inside, as the geometry rasteriser would fill them.
  const float left = std::min(v[0].x, v[1].x), right = std::max(v[0].x, v[1].x);
  const float top = std::min(v[0].y, v[2].y), bottom = std::max(v[0].y, v[2].y);
  const SDL_Rect dst{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                     static_cast<int>(std::lround(right) - std::lround(left)),
                     static_cast<int>(std::lround(bottom) - std::lround(top))};
  if (dst.w <= 0 || dst.h <= 0) return true;
  const eng::Color c = v[0].color;
  const Uint8 r = To8(c.r), g = To8(c.g), b = To8(c.b), a = To8(c.a);
  if (texture == nullptr) {
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderFillRect(renderer_, &dst);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
  }
  SDL_Rect src{};
  const float u0 = std::min(v[0].u, v[1].u) * static_cast<float>(texture->w);
  const float u1 = std::max(v[0].u, v[1].u) * static_cast<float>(texture->w);
  const float v0 = std::min(v[0].v, v[2].v) * static_cast<float>(texture->h);
  const float v1 = std::max(v[0].v, v[2].v) * static_cast<float>(texture->h);
  int x1 = 0, y1 = 0;
  if (!Whole(u0, &src.x) || !Whole(u1, &x1) || !Whole(v0, &src.y) || !Whole(v1, &y1)) return false;
  src.w = x1 - src.x;
  src.h = y1 - src.y;
  if (src.w <= 0 || src.h <= 0) return false;
  int flip = SDL_FLIP_NONE;
  if ((v[1].x - v[0].x) * (v[1].u - v[0].u) < 0) flip |= SDL_FLIP_HORIZONTAL;
  if ((v[2].y - v[0].y) * (v[2].v - v[0].v) < 0) flip |= SDL_FLIP_VERTICAL;
  SDL_Texture* t = texture->texture;
  SDL_SetTextureColorMod(t, r, g, b);
  SDL_SetTextureAlphaMod(t, a);
  const SDL_BlendMode blend = texture->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  SDL_SetTextureBlendMode(t, blend);
  if (flip == SDL_FLIP_NONE && (src.w != dst.w || src.h != dst.h) && DrawScaled(*texture, src, dst, blend)) return true;
  if (flip == SDL_FLIP_NONE && src.w == dst.w && src.h == dst.h && blend == SDL_BLENDMODE_BLEND &&
      DrawCovered(t, texture->covered, src, dst)) {
    return true;
  }
  SDL_RenderCopyEx(renderer_, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  return true;
}

bool SdlCanvas::Unscaled() const {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  return sx == 1.0f && sy == 1.0f;
}

// Copies of src's covered runs only, at dst (the same size as src).
bool SdlCanvas::DrawCovered(SDL_Texture* texture, const std::vector<SDL_Rect>& covered, const SDL_Rect& src,
                            const SDL_Rect& dst) {
  if (!software_ || covered.empty() || !Unscaled()) return false;
  const SDL_Rect screen{0, 0, width_, height_};
  for (const SDL_Rect& c : covered) {
    SDL_Rect part{};
    if (SDL_IntersectRect(&c, &src, &part) != SDL_TRUE) continue;
    const SDL_Rect to{dst.x + part.x - src.x, dst.y + part.y - src.y, part.w, part.h};
    if (SDL_HasIntersection(&to, &screen) == SDL_TRUE) SDL_RenderCopy(renderer_, texture, &part, &to);
  }
  return true;
}

SdlCanvas::Scaled* SdlCanvas::FindScaled(Texture& texture, const SDL_Rect& src, const SDL_Rect& dst) {
  Scaled* oldest = nullptr;
  for (Scaled& s : texture.scaled) {
    if (s.w == dst.w && s.h == dst.h && SDL_RectEquals(&s.src, &src) == SDL_TRUE) return &s;
    if (oldest == nullptr || s.lastUsed < oldest->lastUsed) oldest = &s;
  }
  if (texture.scaled.size() < kScaledSizes) {
    texture.scaled.emplace_back();
    oldest = &texture.scaled.back();
  }
  if (oldest->texture != nullptr) retired_.push_back(oldest->texture);
  oldest->texture = nullptr;
  oldest->src = src;
  oldest->w = dst.w;
  oldest->h = dst.h;
  oldest->firstSeen = oldest->lastUsed = frame_;
  oldest->covered.clear();
  return oldest;
}

// A size is kept once it is drawn again in a later frame: a sprite whose size animates is
// drawn as it comes. The software renderer scales a copy that reaches past the target into a
// scratch surface without blending and then blends that, which is what the kept copy does.
bool SdlCanvas::DrawScaled(Texture& texture, const SDL_Rect& src, const SDL_Rect& dst, SDL_BlendMode blend) {
  if (!software_ || !Unscaled()) return false;
  Scaled& s = *FindScaled(texture, src, dst);
  s.lastUsed = frame_;
  if (s.texture == nullptr && (s.firstSeen == frame_ || !MakeScaled(texture, s))) return false;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(texture.texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture.texture, &a);
  SDL_SetTextureColorMod(s.texture, r, g, b);
  SDL_SetTextureAlphaMod(s.texture, a);
  SDL_SetTextureBlendMode(s.texture, blend);
  return DrawCovered(s.texture, s.covered, SDL_Rect{0, 0, s.w, s.h}, dst);
}

bool SdlCanvas::MakeScaled(Texture& texture, Scaled& s) {
  SDL_Texture* scaled = SDL_CreateTexture(renderer_, textureFormat_, SDL_TEXTUREACCESS_TARGET, s.w, s.h);
  if (scaled == nullptr) return false;
  SDL_Texture* source = texture.texture;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  SDL_GetTextureBlendMode(source, &blend);
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  const SDL_Rect whole{0, 0, s.w, s.h};
  bool ok = SDL_SetRenderTarget(renderer_, scaled) == 0 && SDL_RenderCopy(renderer_, source, &s.src, &whole) == 0;
  if (ok && !texture.opaque) {
    readBack_.resize(static_cast<size_t>(s.w) * static_cast<size_t>(s.h));
    ok = SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_ARGB8888, readBack_.data(), s.w * 4) == 0;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetTextureColorMod(source, r, g, b);
  SDL_SetTextureAlphaMod(source, a);
  SDL_SetTextureBlendMode(source, blend);
  if (!ok) {
    SDL_DestroyTexture(scaled);
    return false;
  }
  s.texture = scaled;
  if (texture.opaque) {
    s.covered.assign(1, whole);
  } else {
    CoveredRuns(readBack_.data(), s.w, s.h, &s.covered);
  }
  return true;
}

void SdlCanvas::DrawGeometry(eng::TextureId tex, const eng::Vertex* v, int nv, const int* indices, int ni) {
  if (nv <= 0 || ni <= 0) return;
  // Blending at alpha 0 leaves every pixel as it was.
  if (AllTransparent(v, nv)) return;
  SDL_Texture* texture = nullptr;
  Texture* entry = nullptr;
  if (tex != 0) {
    const auto it = textures_.find(tex);
    if (it != textures_.end()) {
      entry = &it->second;
      texture = entry->texture;
    }
  }
  if (nv == 4 && ni == 6 && IsQuadFan(indices) && (tex == 0 || entry != nullptr) && DrawRect(entry, v)) return;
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

TTF_Font* SdlCanvas::FontFor(int pixelHeight) {
  if (const auto it = fonts_.find(pixelHeight); it != fonts_.end()) return it->second;
  if (!ttf_ || fontPath_.empty()) {
    if (!fontMissingLogged_) log_.Error("canvas: no font found (install fonts-dejavu-core or set SHARDWICK_FONT)");
    fontMissingLogged_ = true;
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelHeight);
  if (font == nullptr && !fontMissingLogged_) {
    log_.Error("canvas: cannot open " + fontPath_ + ": " + TTF_GetError());
    fontMissingLogged_ = true;
  }
  fonts_[pixelHeight] = font;
  return font;
}

void SdlCanvas::Evict() {
  while (texts_.size() > kTextCacheSize) {
    const auto it = texts_.find(textAge_.front());
    const auto tex = textures_.find(it->second.id);
    if (tex != textures_.end()) {
      retired_.push_back(tex->second.texture);
      textures_.erase(tex);
    }
    texts_.erase(it);
    textAge_.pop_front();
  }
}

eng::TextureId SdlCanvas::TextTexture(std::string_view utf8, int pixelHeight, eng::TextSize* size) {
  if (size != nullptr) *size = {};
  if (utf8.empty() || pixelHeight <= 0) return 0;
  key_.assign(utf8);
  key_.push_back('\0');
  key_.append(std::to_string(pixelHeight));
  if (const auto it = texts_.find(key_); it != texts_.end()) {
    textAge_.splice(textAge_.end(), textAge_, it->second.age);
    if (size != nullptr) *size = it->second.size;
    return it->second.id;
  }
  TTF_Font* font = FontFor(pixelHeight);
  if (font == nullptr) return 0;
  const std::string text(utf8);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (surface == nullptr) return 0;
  // In the target's layout, as the sprites: a text in another blends several times slower.
  SDL_Texture* texture = nullptr;
  std::vector<SDL_Rect> covered;
  if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, textureFormat_, 0)) {
    texture = SDL_CreateTextureFromSurface(renderer_, converted);
    SDL_FreeSurface(converted);
  }
  if (software_) {
    if (SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
      if (argb->pitch == argb->w * 4) CoveredRuns(static_cast<const uint32_t*>(argb->pixels), argb->w, argb->h, &covered);
      SDL_FreeSurface(argb);
    }
  }
  CachedText entry;
  entry.size = {surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (texture == nullptr) return 0;
  entry.id = Adopt(texture, false, std::move(covered));
  textAge_.push_back(key_);
  entry.age = std::prev(textAge_.end());
  if (size != nullptr) *size = entry.size;
  const eng::TextureId id = entry.id;
  texts_.emplace(key_, entry);
  Evict();
  return id;
}

// The drawn area in output pixels: on a window with a logical size that is the letterboxed
// viewport scaled up, not the logical size.
bool SdlCanvas::ReadBackSize(int* w, int* h) const {
  SDL_Rect viewport{};
  SDL_RenderGetViewport(renderer_, &viewport);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  *w = static_cast<int>(std::lround(static_cast<float>(viewport.w) * sx));
  *h = static_cast<int>(std::lround(static_cast<float>(viewport.h) * sy));
  return *w > 0 && *h > 0;
}

bool SdlCanvas::SavePng(const std::string& path) {
  eng::ScreenCapture::Picture picture;
  if (!ReadPixels(&picture.width, &picture.height, &picture.rgb)) return false;
  std::vector<uint8_t> png;
  std::string error;
  // SDL_image's own file writing does not report write and close errors, so a full disk would
  // pass for a saved screenshot: the PNG is made in memory and written by the checked writer.
  const bool ok = SdlPng::Encode(picture, &png, &error) &&
                  LocalFileWriter().Write(path, {reinterpret_cast<const char*>(png.data()), png.size()}, &error);
  if (!ok) log_.Error("canvas: cannot save " + path + ": " + error);
  return ok;
}

// The frame as drawn, converted to RGB by SDL; screenshots are made from it too.
bool SdlCanvas::ReadPixels(int* width, int* height, std::vector<uint8_t>* rgb) {
  int w = 0, h = 0;
  if (rgb == nullptr || !ReadBackSize(&w, &h)) return false;
  rgb->assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB24, rgb->data(), w * 3) != 0) {
    log_.Error(std::string("canvas: cannot read the frame back: ") + SDL_GetError());
    rgb->clear();
    return false;
  }
  *width = w;
  *height = h;
  return true;
}

}  // namespace backend
