#pragma once
// During a run, under its score: how far ahead of the best run, or behind it, the run is at
// this moment of its own, as the best run's ghost scored it. Nothing without a best run kept.
#include <cstdint>
#include <string>

#include "engine/Component.h"

namespace eng {
class Text;
}

namespace sw {

class RunGhost : public eng::Component {
 public:
  eng::Text* label = nullptr;  // "ghost": hidden while there is nothing to race
  std::string aheadFormat;     // "{} AHEAD OF BEST"
  std::string behindFormat;    // "{} BEHIND BEST"

  void Update(float dt) override;

 private:
  void Show(bool shown);
  // The difference last written, so the text is rebuilt only when the number changes.
  int64_t shown_ = INT64_MIN;
};

}  // namespace sw
