/*
 * Starts clips by name; an empty name leaves the current one running.
 */
#include "engine/Animation.h"

namespace eng {

bool Animation::Play(std::string_view clip) {
  if (clip.empty()) return false;
  clip_.assign(clip.data(), clip.size());
  since_ = 0;
  ++playCount_;
  return true;
}

}  // namespace eng
