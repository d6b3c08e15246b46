/*
 * Turns an upright, single-coloured quad into an integer rectangle and draws it by the first
 * cheaper route that fits. DrawRect settles the waiting clear, then chooses between blending
 * straight into the target's pixels, a renderer fill or copy, a kept scaled copy, and a copy of
 * the covered runs alone. It leaves mod_ and ours_ set for DrawCovered, which it reaches directly
 * or through DrawScaled. A false return comes before anything is drawn and leaves a waiting clear
 * waiting, so the caller needs ClearNow before its own geometry. NextFrame has to be called
 * between frames, or no scaled copy is ever kept.
 */
#include "backend/sdl/SdlFastPaths.h"

#include <algorithm>
#include <cmath>

namespace backend {

namespace {

// Clamps before scaling, so out-of-range colours saturate instead of wrapping. Halves round up:
// 0.5 gives 127.5 and so 128.
Uint8 To8(float v) {
  v = v < 0 ? 0 : (v > 1 ? 1 : v);
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

// One colour modulation serves a whole fill or copy, so a gradient across the corners has to go as
// geometry.
bool SameColor(const eng::Vertex* v, int n) {
  for (int i = 1; i < n; ++i) {
    if (!(v[i].color == v[0].color)) return false;
  }
  return true;
}

// Integral within rounding: a part of a texture that starts between pixels cannot be copied.
bool Whole(float texels, int* out) {
  // The tolerance absorbs the float error of multiplying a texture coordinate by the size: 31.9996
  // passes as 32, while 31.99 is refused.
  const long r = std::lround(texels);
  if (std::fabs(texels - static_cast<float>(r)) > 1e-3f) return false;
  *out = static_cast<int>(r);
  return true;
}

}  // namespace

// A second clear before any draw just replaces the colour. Without a target surface there is no
// waiting, and the renderer is cleared at once.
void SdlFastPaths::Clear(SDL_Color c) {
  clear_ = c;
  clearWaiting_ = true;
  if (target_ == nullptr) ClearNow();
}

void SdlFastPaths::ClearNow() {
  if (!clearWaiting_) return;
  // The flag drops first, so further calls in the frame cost nothing and cannot wipe what has been
  // drawn since.
  clearWaiting_ = false;
  SDL_SetRenderDrawColor(renderer_, clear_.r, clear_.g, clear_.b, clear_.a);
  SDL_RenderClear(renderer_);
}

// A draw that replaces every pixel of the whole target (no blending) makes the clear moot.
void SdlFastPaths::ClearUnder(const SDL_Rect& dst, bool overwrites) {
  // Direct() is asked last because it flushes the renderer. It is needed because a clip, viewport
  // or scale could keep a seemingly full-size rectangle from reaching every pixel.
  if (overwrites && dst.x <= 0 && dst.y <= 0 && dst.x + dst.w >= width_ && dst.y + dst.h >= height_ && Direct()) {
    clearWaiting_ = false;
    return;
  }
  ClearNow();
}

bool SdlFastPaths::DrawRect(SdlTextures::Texture* texture, const eng::Vertex* v) {
  if (!SameColor(v, 4)) return false;
  // Unrotated: bottom and top edges level, left and right edges upright, in the texture too.
  if (v[0].y != v[1].y || v[2].y != v[3].y || v[0].x != v[3].x || v[1].x != v[2].x) return false;
  // Texture coordinates must be axis-aligned as well, since a rectangle copy can flip the picture
  // but not shear or turn it.
  if (v[0].v != v[1].v || v[2].v != v[3].v || v[0].u != v[3].u || v[1].u != v[2].u) return false;
  // The pixels whose centres lie inside, as the geometry rasteriser would fill them.
  const float left = std::min(v[0].x, v[1].x), right = std::max(v[0].x, v[1].x);
  const float top = std::min(v[0].y, v[2].y), bottom = std::max(v[0].y, v[2].y);
  // Each edge is rounded by itself and the size taken from the difference, so quads sharing an
  // edge neither overlap nor leave a gap. Edges at 10.4 and 20.6 give x = 10 and a width of 11.
  const SDL_Rect dst{static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                     static_cast<int>(std::lround(right) - std::lround(left)),
                     static_cast<int>(std::lround(bottom) - std::lround(top))};
  // No pixel centre is covered, so the quad counts as drawn; false would send it on to the
  // geometry path for nothing.
  if (dst.w <= 0 || dst.h <= 0) return true;
  const eng::Color c = v[0].color;
  const Uint8 r = To8(c.r), g = To8(c.g), b = To8(c.b), a = To8(c.a);
  // A plain fill overwrites exactly when its alpha is 255, so its clear can be settled here. A
  // textured quad may still be refused below, and its clear waits until the blend mode is known.
  if (texture == nullptr) ClearUnder(dst, a == 255);
  if (texture == nullptr && a != 255 && Direct()) {
    SoftBlend::Fill(target_, dst, {r, g, b, a});
    return true;
  }
  // The white texel stretched over dst and modulated by the colour gives the same fill as the
  // branch below.
  if (texture == nullptr && plain_ != nullptr) {
    SDL_SetTextureColorMod(plain_, r, g, b);
    SDL_SetTextureAlphaMod(plain_, a);
    SDL_SetTextureBlendMode(plain_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, plain_, nullptr, &dst);
    return true;
  }
  if (texture == nullptr) {
    SDL_SetRenderDrawBlendMode(renderer_, a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    SDL_RenderFillRect(renderer_, &dst);
    // The draw blend mode is renderer state that outlasts this call. Left at NONE after an opaque
    // fill, it would make later translucent drawing that relies on it overwrite.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    return true;
  }
  SDL_Rect src{};
  // Coordinates become texel edges: on a texture 64 wide, u from 0.25 to 0.5 covers texels 16 to
  // 32, so src.x is 16 and src.w is 16.
  const float u0 = std::min(v[0].u, v[1].u) * static_cast<float>(texture->w);
  const float u1 = std::max(v[0].u, v[1].u) * static_cast<float>(texture->w);
  const float v0 = std::min(v[0].v, v[2].v) * static_cast<float>(texture->h);
  const float v1 = std::max(v[0].v, v[2].v) * static_cast<float>(texture->h);
  int x1 = 0, y1 = 0;
  if (!Whole(u0, &src.x) || !Whole(u1, &x1) || !Whole(v0, &src.y) || !Whole(v1, &y1)) return false;
  src.w = x1 - src.x;
  src.h = y1 - src.y;
  // A quad that stretches a single point or line of the texture has no source rectangle to copy,
  // so it goes as geometry.
  if (src.w <= 0 || src.h <= 0) return false;
  int flip = SDL_FLIP_NONE;
  // The copy is mirrored where screen and texture run in opposite directions. With x going from 10
  // to 20 and u from 1 to 0, the product is -10 and the flip is set.
  if ((v[1].x - v[0].x) * (v[1].u - v[0].u) < 0) flip |= SDL_FLIP_HORIZONTAL;
  if ((v[2].y - v[0].y) * (v[2].v - v[0].v) < 0) flip |= SDL_FLIP_VERTICAL;
  SDL_Texture* t = texture->texture;
  // Set before DrawScaled, which reads the modulation back from this texture to pass it on to the
  // kept copy.
  SDL_SetTextureColorMod(t, r, g, b);
  SDL_SetTextureAlphaMod(t, a);
  const SDL_BlendMode blend = texture->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  SDL_SetTextureBlendMode(t, blend);
  // Must come before Direct() below: a clear issued here may only be queued, and the flush in
  // Direct() carries it out before SoftBlend writes to the same pixels.
  ClearUnder(dst, blend == SDL_BLENDMODE_NONE);
  mod_ = {r, g, b, a};
  ours_ = blend == SDL_BLENDMODE_BLEND && SoftBlend::CopiesAsSdl(mod_) && Direct();
  if (flip == SDL_FLIP_NONE && (src.w != dst.w || src.h != dst.h) && DrawScaled(*texture, src, dst, blend)) return true;
  if (flip == SDL_FLIP_NONE && src.w == dst.w && src.h == dst.h && blend == SDL_BLENDMODE_BLEND &&
      DrawCovered(t, texture->covered, src, dst, texture->argb, texture->w)) {
    return true;
  }
  // Takes what is left: flipped copies, opaque ones at their own size, and those that DrawScaled
  // or DrawCovered declined.
  SDL_RenderCopyEx(renderer_, t, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  return true;
}

bool SdlFastPaths::Unscaled() const {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  return sx == 1.0f && sy == 1.0f;
}

// Only where SDL would put the pixels one to one into the target, with nothing of its own
// waiting to be drawn first.
bool SdlFastPaths::Direct() const {
  if (target_ == nullptr || !Unscaled() || SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE ||
      SDL_GetRenderTarget(renderer_) != nullptr) {
    return false;
  }
  SDL_Rect view{};
  SDL_RenderGetViewport(renderer_, &view);
  // The flush comes last, so it is only paid for when all else allows direct drawing. If it fails,
  // the answer is no.
  return view.x == 0 && view.y == 0 && view.w == target_->w && view.h == target_->h &&
         SDL_RenderFlush(renderer_) == 0;
}

// Copies of src's covered runs only, at dst (the same size as src); argb is the picture's
// pixels, for SoftBlend (an opaque one has no runs: it is copied whole).
bool SdlFastPaths::DrawCovered(SDL_Texture* texture, const std::vector<SDL_Rect>& covered, const SDL_Rect& src,
                               const SDL_Rect& dst, const std::vector<uint32_t>& argb, int pictureWidth) {
  const bool ours = ours_ && !argb.empty() && pictureWidth > 0;
  // The row count follows from the pixel count: 4800 pixels at a width of 80 make 60 rows.
  const SoftBlend::Picture picture{argb.data(), pictureWidth, ours ? static_cast<int>(argb.size()) / pictureWidth : 0};
  if (ours && covered.empty()) {
    SoftBlend::Copy(picture, src, target_, dst.x, dst.y, mod_);
    return true;
  }
  // Declines before drawing any run, so the caller can copy the whole picture without blending
  // part of it twice.
  if (!textures_.Software() || covered.empty() || !Unscaled()) return false;
  const SDL_Rect screen{0, 0, width_, height_};
  for (const SDL_Rect& c : covered) {
    SDL_Rect part{};
    if (SDL_IntersectRect(&c, &src, &part) != SDL_TRUE) continue;
    // Keeps the run's offset within src: with src.x at 16, a part starting at 24 lands 8 pixels
    // right of dst.x.
    const SDL_Rect to{dst.x + part.x - src.x, dst.y + part.y - src.y, part.w, part.h};
    if (SDL_HasIntersection(&to, &screen) != SDL_TRUE) continue;
    if (ours) {
      SoftBlend::Copy(picture, part, target_, to.x, to.y, mod_);
    } else {
      SDL_RenderCopy(renderer_, texture, &part, &to);
    }
  }
  // True even when no run met src or the screen, as there is then nothing visible to draw.
  return true;
}

// Finds the entry for this source part and size, or claims one: a new one while there are fewer
// than kScaledSizes, otherwise the least recently used. A claimed entry has no texture yet, and
// its firstSeen is the current frame, which makes DrawScaled hold off building it.
SdlTextures::Scaled* SdlFastPaths::FindScaled(SdlTextures::Texture& texture, const SDL_Rect& src, const SDL_Rect& dst) {
  SdlTextures::Scaled* oldest = nullptr;
  for (SdlTextures::Scaled& s : texture.scaled) {
    if (s.w == dst.w && s.h == dst.h && SDL_RectEquals(&s.src, &src) == SDL_TRUE) return &s;
    if (oldest == nullptr || s.lastUsed < oldest->lastUsed) oldest = &s;
  }
  if (texture.scaled.size() < SdlTextures::kScaledSizes) {
    texture.scaled.emplace_back();
    oldest = &texture.scaled.back();
  }
  if (oldest->texture != nullptr) textures_.Retire(oldest->texture);
  oldest->texture = nullptr;
  oldest->src = src;
  oldest->w = dst.w;
  oldest->h = dst.h;
  oldest->firstSeen = oldest->lastUsed = frame_;
  oldest->covered.clear();
  oldest->argb.clear();
  return oldest;
}

// A size is kept once it is drawn again in a later frame: a sprite whose size animates is
// drawn as it comes. The software renderer scales a copy that reaches past the target into a
// scratch surface without blending and then blends that, which is what the kept copy does.
bool SdlFastPaths::DrawScaled(SdlTextures::Texture& texture, const SDL_Rect& src, const SDL_Rect& dst,
                              SDL_BlendMode blend) {
  if (!textures_.Software() || !Unscaled()) return false;
  SdlTextures::Scaled& s = *FindScaled(texture, src, dst);
  s.lastUsed = frame_;
  // A size first seen in frame 7 is declined throughout frame 7 and built at its first draw in a
  // later frame. A failed build leaves the texture null, so the next draw tries again.
  if (s.texture == nullptr && (s.firstSeen == frame_ || !MakeScaled(texture, s))) return false;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_GetTextureColorMod(texture.texture, &r, &g, &b);
  SDL_GetTextureAlphaMod(texture.texture, &a);
  SDL_SetTextureColorMod(s.texture, r, g, b);
  SDL_SetTextureAlphaMod(s.texture, a);
  SDL_SetTextureBlendMode(s.texture, blend);
  return DrawCovered(s.texture, s.covered, SDL_Rect{0, 0, s.w, s.h}, dst, s.argb, s.w);
}

// Renders the source part at the new size into a texture of its own, then finds its covered runs.
bool SdlFastPaths::MakeScaled(SdlTextures::Texture& texture, SdlTextures::Scaled& s) {
  SDL_Texture* scaled = SDL_CreateTexture(renderer_, textures_.Format(), SDL_TEXTUREACCESS_TARGET, s.w, s.h);
  if (scaled == nullptr) return false;
  SDL_Texture* source = texture.texture;
  Uint8 r = 255, g = 255, b = 255, a = 255;
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  SDL_GetTextureColorMod(source, &r, &g, &b);
  SDL_GetTextureAlphaMod(source, &a);
  SDL_GetTextureBlendMode(source, &blend);
  // The kept copy must hold the plain pixels and alpha, because colour and alpha are applied at
  // each draw. Modulating or blending here would apply them twice.
  SDL_SetTextureColorMod(source, 255, 255, 255);
  SDL_SetTextureAlphaMod(source, 255);
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  const SDL_Rect whole{0, 0, s.w, s.h};
  bool ok = SDL_SetRenderTarget(renderer_, scaled) == 0 && SDL_RenderCopy(renderer_, source, &s.src, &whole) == 0;
  // Pixels that SoftBlend will need stay with the entry; otherwise they only serve to find the
  // runs, and one shared buffer is reused.
  std::vector<uint32_t>& pixels = textures_.KeepsPixels() ? s.argb : readBack_;
  if (ok && (!texture.opaque || textures_.KeepsPixels())) {
    pixels.resize(static_cast<size_t>(s.w) * static_cast<size_t>(s.h));
    // Has to happen while the scaled texture is still the render target, since this call reads
    // whatever is the current target.
    ok = SDL_RenderReadPixels(renderer_, &whole, SDL_PIXELFORMAT_ARGB8888, pixels.data(), s.w * 4) == 0;
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  // DrawScaled reads these values next, and after a failure DrawRect still copies from the source
  // with them.
  SDL_SetTextureColorMod(source, r, g, b);
  SDL_SetTextureAlphaMod(source, a);
  SDL_SetTextureBlendMode(source, blend);
  if (!ok) {
    SDL_DestroyTexture(scaled);
    s.argb.clear();
    return false;
  }
  s.texture = scaled;
  if (texture.opaque) {
    // One run spanning the whole copy, because DrawCovered declines an empty list when it draws
    // through the renderer.
    s.covered.assign(1, whole);
  } else {
    SdlTextures::CoveredRuns(pixels.data(), s.w, s.h, &s.covered);
  }
  return true;
}

}  // namespace backend
