/*
 * Turns RGB rows into a PNG file held in memory. Encode checks the picture's size, has FilterRow
 * append each row to one buffer, deflates that buffer as a whole and wraps the result in chunks.
 * The filter buffers are allocated once and reused from row to row, so FilterRow relies on them
 * being at least a row long.
 */
#include "backend/local/PngEncoder.h"

#include <zlib.h>

#include <array>
#include <cstdlib>

namespace backend {

namespace {

// Most significant byte first, as PNG requires: 258 becomes 0, 0, 1, 2.
void Put32(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v >> 24));
  out->push_back(static_cast<uint8_t>(v >> 16));
  out->push_back(static_cast<uint8_t>(v >> 8));
  out->push_back(static_cast<uint8_t>(v));
}

// Length, type, data, and the CRC of type and data.
void Chunk(std::vector<uint8_t>* out, const char (&type)[5], const uint8_t* data, size_t size) {
  Put32(out, static_cast<uint32_t>(size));
  // Marks where the type begins, so that the CRC leaves out the length written just before it.
  const size_t start = out->size();
  // The array's fifth character is the terminating zero, which must not reach the file.
  out->insert(out->end(), type, type + 4);
  if (size > 0) out->insert(out->end(), data, data + size);
  const uLong crc = crc32(0L, out->data() + start, static_cast<uInt>(size + 4));
  Put32(out, static_cast<uint32_t>(crc));
}

// Picks the neighbour nearest to a + b - c. With a = 10, b = 20, c = 15 the estimate is 15, so c
// wins. Ties go to a, then b; a decoder repeats this choice, so the order must stay.
uint8_t Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
  return static_cast<uint8_t>(pb <= pc ? b : c);
}

constexpr int kFilters = 5;  // none, sub, up, average, Paeth

// Row filtered by each of the five filters; the one whose bytes, read as signed, sum smallest
// is kept (the usual heuristic: it favours runs of small differences, which deflate well).
void FilterRow(const uint8_t* row, const uint8_t* above, size_t bytes, std::array<std::vector<uint8_t>, kFilters>& work,
               std::vector<uint8_t>* out) {
  constexpr size_t kPixel = 3;
  uint64_t best = UINT64_MAX;
  int chosen = 0;
  for (int f = 0; f < kFilters; ++f) {
    std::vector<uint8_t>& w = work[static_cast<size_t>(f)];
    uint64_t sum = 0;
    for (size_t i = 0; i < bytes; ++i) {
      // Neighbours outside the picture count as 0, as the decoder assumes.
      const int left = i >= kPixel ? row[i - kPixel] : 0;
      const int up = above != nullptr ? above[i] : 0;
      const int corner = i >= kPixel && above != nullptr ? above[i - kPixel] : 0;
      int predicted = 0;
      if (f == 1) predicted = left;
      if (f == 2) predicted = up;
      if (f == 3) predicted = (left + up) / 2;
      if (f == 4) predicted = Paeth(left, up, corner);
      // Wraps modulo 256, which the decoder undoes by adding: 3 - 5 is stored as 254 and costs 2
      // in the sum.
      const auto v = static_cast<uint8_t>(row[i] - predicted);
      w[i] = v;
      sum += static_cast<uint64_t>(v < 128 ? v : 256 - v);
    }
    // On a tie the lower-numbered filter stays, so an all-zero row at the top keeps filter 0.
    if (sum < best) {
      best = sum;
      chosen = f;
    }
  }
  out->push_back(static_cast<uint8_t>(chosen));
  const std::vector<uint8_t>& w = work[static_cast<size_t>(chosen)];
  out->insert(out->end(), w.begin(), w.begin() + static_cast<std::ptrdiff_t>(bytes));
}

}  // namespace

bool PngEncoder::Encode(const eng::ScreenCapture::Picture& picture, std::vector<uint8_t>* png, std::string* error) {
  const size_t rowBytes = static_cast<size_t>(picture.width) * 3;
  const size_t expected = rowBytes * static_cast<size_t>(picture.height);
  if (picture.width <= 0 || picture.height <= 0 || picture.rgb.size() != expected || png == nullptr) {
    if (error != nullptr) *error = "no picture to encode";
    return false;
  }
  std::vector<uint8_t> filtered;
  // One extra byte a row holds the number of its filter.
  filtered.reserve(expected + static_cast<size_t>(picture.height));
  std::array<std::vector<uint8_t>, kFilters> work;
  for (auto& w : work) w.resize(rowBytes);
  for (int y = 0; y < picture.height; ++y) {
    const uint8_t* row = picture.rgb.data() + static_cast<size_t>(y) * rowBytes;
    // The row above is passed as it is in the picture, not filtered, since prediction works on the
    // original bytes.
    FilterRow(row, y > 0 ? row - rowBytes : nullptr, rowBytes, work, &filtered);
  }
  // Goes in as the buffer's capacity and comes back as the bytes used, so packed.size() is not the
  // length of the data.
  uLongf packedSize = compressBound(static_cast<uLong>(filtered.size()));
  std::vector<uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, filtered.data(), static_cast<uLong>(filtered.size()), 6) != Z_OK) {
    if (error != nullptr) *error = "zlib could not compress the picture";
    return false;
  }
  // Cleared only now, so a failed call leaves the caller's old contents in place.
  png->clear();
  // The signature (8), the IHDR chunk (25) and the framing of IDAT and IEND (12 each) add 57
  // bytes, within the 64.
  png->reserve(packedSize + 64);
  static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  png->insert(png->end(), kSignature, kSignature + sizeof kSignature);
  std::vector<uint8_t> header;
  Put32(&header, static_cast<uint32_t>(picture.width));
  Put32(&header, static_cast<uint32_t>(picture.height));
  // 8 bits a channel, colour type 2 (RGB), deflate, adaptive filtering, no interlace.
  header.insert(header.end(), {8, 2, 0, 0, 0});
  Chunk(png, "IHDR", header.data(), header.size());
  Chunk(png, "IDAT", packed.data(), packedSize);
  Chunk(png, "IEND", nullptr, 0);
  return true;
}

}  // namespace backend
