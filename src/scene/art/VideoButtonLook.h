#pragma once
// What "isStop" looks like on the video button: while the offer is locked the cooldown fill
// is dimmed and the seconds left (or a padlock in the last step) sit over the button.
#include <string>

#include "engine/Renderer.h"

namespace eng {
class Animator;
class Image;
}  // namespace eng

namespace sw {

class ADS;

class VideoButtonLook : public eng::Renderer {
 public:
  const eng::Animator* animator = nullptr;  // carries "isStop"
  const ADS* ads = nullptr;                 // seconds left
  eng::Image* fill = nullptr;               // the cooldown fill, dimmed while locked
  float size = 0.72f;                       // the button's diameter
  std::string secondsFormat = "{} s";       // "{}" stands for the seconds left

  bool OnlyShows() const override { return true; }

  void Update(float dt) override;
  void Draw(eng::Painter& painter) override;

 private:
  bool Locked() const;
  int shownSeconds_ = -1;
  std::string label_;  // rebuilt when the whole second changes
};

}  // namespace sw
