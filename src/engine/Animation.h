#pragma once
// Plays named clips; the scene's drawing components read which clip plays and for how long.
#include <string>
#include <string_view>

#include "engine/Component.h"

namespace eng {

class Animation : public Component {
 public:
  bool Play(std::string_view clip);
  const std::string& CurrentClip() const { return clip_; }
  float TimeSincePlay() const { return since_; }
  int PlayCount() const { return playCount_; }
  void Update(float dt) override { since_ += dt; }
  // The clip's clock is read by drawing alone.
  bool OnlyShows() const override { return true; }

 private:
  std::string clip_;
  float since_ = 1e9f;
  int playCount_ = 0;
};

}  // namespace eng
