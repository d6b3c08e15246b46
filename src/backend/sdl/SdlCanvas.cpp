#include "backend/sdl/SdlCanvas.h"

#include "backend/sdl/SdlPng.h"

#include <SDL_image.h>

#include <fcntl.h>
#include <unistd.h>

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

// SDL_image writes a file through a stream whose write and close errors it does not report,
// so a full disk would pass for a saved screenshot: the PNG is encoded in memory and the file
// written here with every call checked, close included.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& png, std::string* error) {
  std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = std::strerror(errno);
    return false;
  }
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      *error = n < 0 ? std::strerror(errno) : "short write";
      ::close(fd);
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  if (::close(fd) != 0) {
    *error = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

std::string SdlCanvas::FindFont() {
  if (const char* env = std::getenv("SHARDWICK_FONT"); env != nullptr && *env != '\0') return env;
  return FontFromFontconfig();
}

SdlCanvas::SdlCanvas(SDL_Renderer* renderer, int width, int height, eng::Log& log)
    : renderer_(renderer), width_(width), height_(height), log_(log) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  ttf_ = TTF_Init() == 0;
  if (!ttf_) log_.Error(std::string("canvas: TTF_Init failed: ") + TTF_GetError());
  fontPath_ = FindFont();
  verts_.reserve(1024);
}

SdlCanvas::~SdlCanvas() {
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  for (auto& [id, t] : textures_) SDL_DestroyTexture(t);
  for (auto& [size, f] : fonts_) TTF_CloseFont(f);
  if (ttf_) TTF_Quit();
}

eng::TextureId SdlCanvas::Adopt(SDL_Texture* texture) {
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  const eng::TextureId id = nextId_++;
  textures_[id] = texture;
  return id;
}

eng::TextureId SdlCanvas::CreateTexture(int w, int h, const uint32_t* rgbaPixels) {
  if (w <= 0 || h <= 0 || rgbaPixels == nullptr) return 0;
  // RGBA8888 is a packed format: (r << 24) | ... in a uint32, whatever the byte order.
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (t == nullptr) {
    log_.Error(std::string("canvas: cannot create a texture: ") + SDL_GetError());
    return 0;
  }
  SDL_UpdateTexture(t, nullptr, rgbaPixels, w * 4);
  return Adopt(t);
}

void SdlCanvas::Clear(eng::Color c) {
  for (SDL_Texture* t : retired_) SDL_DestroyTexture(t);
  retired_.clear();
  SDL_SetRenderDrawColor(renderer_, To8(c.r), To8(c.g), To8(c.b), To8(c.a));
  SDL_RenderClear(renderer_);
}

void SdlCanvas::DrawGeometry(eng::TextureId tex, const eng::Vertex* v, int nv, const int* indices, int ni) {
  if (nv <= 0 || ni <= 0) return;
  SDL_Texture* texture = nullptr;
  if (tex != 0) {
    const auto it = textures_.find(tex);
    if (it != textures_.end()) texture = it->second;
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
      retired_.push_back(tex->second);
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
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
  CachedText entry;
  entry.size = {surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (texture == nullptr) return 0;
  entry.id = Adopt(texture);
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
  const bool ok = SdlPng::Encode(picture, &png, &error) && WriteFile(path, png, &error);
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
