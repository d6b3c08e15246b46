#include "backend/sdl/SdlPng.h"

#include <SDL.h>
#include <SDL_image.h>

namespace backend {

namespace {

// An SDL stream that appends to a byte vector, so IMG_SavePNG_RW writes to memory.
size_t AppendBytes(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  auto* out = static_cast<std::vector<uint8_t>*>(rw->hidden.unknown.data1);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size * count);
  return count;
}

// Only "where am I" is answered: the stream grows at its end and cannot move back.
Sint64 Seek(SDL_RWops* rw, Sint64 offset, int whence) {
  const auto* out = static_cast<const std::vector<uint8_t>*>(rw->hidden.unknown.data1);
  if (offset == 0 && whence == RW_SEEK_CUR) return static_cast<Sint64>(out->size());
  return SDL_SetError("a PNG stream in memory cannot seek");
}

Sint64 Size(SDL_RWops*) { return -1; }

size_t ReadNothing(SDL_RWops*, void*, size_t, size_t) { return 0; }

int CloseStream(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}

}  // namespace

bool SdlPng::Encode(const eng::ScreenCapture::Picture& picture, std::vector<uint8_t>* png, std::string* error) {
  const size_t expected = static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) * 3;
  if (picture.width <= 0 || picture.height <= 0 || picture.rgb.size() != expected || png == nullptr) {
    if (error != nullptr) *error = "no picture to encode";
    return false;
  }
  // The surface only borrows the pixels; IMG_SavePNG_RW does not write to them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(picture.rgb.data()), picture.width,
                                                            picture.height, 24, picture.width * 3,
                                                            SDL_PIXELFORMAT_RGB24);
  SDL_RWops* rw = surface != nullptr ? SDL_AllocRW() : nullptr;
  if (rw == nullptr) {
    if (error != nullptr) *error = SDL_GetError();
    if (surface != nullptr) SDL_FreeSurface(surface);
    return false;
  }
  png->clear();
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->size = Size;
  rw->seek = Seek;
  rw->read = ReadNothing;
  rw->write = AppendBytes;
  rw->close = CloseStream;
  rw->hidden.unknown.data1 = png;
  const bool ok = IMG_SavePNG_RW(surface, rw, 1) == 0;
  if (!ok && error != nullptr) *error = SDL_GetError();
  SDL_FreeSurface(surface);
  return ok && !png->empty();
}

}  // namespace backend
