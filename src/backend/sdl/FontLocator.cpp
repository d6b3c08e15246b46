/*
 * Finds a font path by trying the cheap sources before the costly one, and stops at the first that
 * answers. The fontconfig lookup is compiled in only with SHARDWICK_FONTCONFIG.
 */
#include "backend/sdl/FontLocator.h"

#include <cstdio>
#include <cstdlib>

#ifdef SHARDWICK_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace backend {

namespace {

// Loading fontconfig's configuration costs several milliseconds at start, so the usual place
// is tried first and fontconfig only when the font is not there.
constexpr const char* kDebianFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

std::string FontLocator::FromFontconfig() {
#ifdef SHARDWICK_FONTCONFIG
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (config == nullptr) return "";
  std::string path;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
  // Both substitutions must come before FcFontMatch, which expects a completed pattern. It picks
  // the nearest font known, so the path can belong to another family.
  if (pattern != nullptr && FcConfigSubstitute(config, pattern, FcMatchPattern) == FcTrue) {
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
      FcChar8* file = nullptr;
      if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr) {
        // The string belongs to match, so it is copied before the pattern is destroyed.
        path = reinterpret_cast<const char*>(file);
      }
      FcPatternDestroy(match);
    }
  }
  if (pattern != nullptr) FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  return path;
#else
  return "";
#endif
}

std::string FontLocator::Find() {
  // The setting is taken as it stands, without checking that the file exists; an empty value
  // counts as unset.
  if (const char* env = std::getenv("SHARDWICK_FONT"); env != nullptr && *env != '\0') return env;
  // Opening the file shows that it can be read, not merely that it is there.
  if (std::FILE* f = std::fopen(kDebianFont, "rb")) {
    std::fclose(f);
    return kDebianFont;
  }
  return FromFontconfig();
}

}  // namespace backend
