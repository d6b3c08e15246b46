#pragma once
// Value animations: move along x or y (world), local scale, image colour and alpha.
// Each frame an animation advances by the frame's delta; at its duration the exact target is
// written, then its completion callback runs once. Cancel ends animations without completing.
// The start value is read when the animation is created. An animation counts from the frame
// after the one that created it: created during frame N (its updates, routines or another
// animation's callback), it first advances in frame N + 1, so a 0.5 s animation takes the
// same number of frames whoever starts it. One created between frames (input) first advances
// in the next frame, whose delta covers the moment of the press.
#include <cstdint>
#include <vector>

#include "engine/InplaceFunction.h"
#include "platform/Math.h"

namespace eng {

class GameObject;
class Image;

// Default is Linear: the curve used wherever the game does not choose one.
enum class Ease : uint8_t { Linear, InOutSine, OutQuad, Default = Linear };

float Evaluate(Ease ease, float t);

using TweenId = uint32_t;

class TweenRunner {
 public:
  TweenRunner();
  TweenId MoveX(GameObject* target, float to, float seconds, Ease ease = Ease::Default, Callback done = {});
  TweenId MoveY(GameObject* target, float to, float seconds, Ease ease = Ease::Default, Callback done = {});
  TweenId Scale(GameObject* target, Vec3 to, float seconds, Ease ease = Ease::Default, Callback done = {});
  TweenId ColorTo(Image* target, Color to, float seconds, Ease ease = Ease::Default, Callback done = {});
  TweenId AlphaTo(Image* target, float to, float seconds, Ease ease = Ease::Default, Callback done = {});

  // Ends every animation of the object (an image's animations belong to its object).
  void Cancel(const GameObject* target);
  bool IsTweening(const GameObject* target) const;
  int ActiveCount() const;

  // Marks the start of a frame: animations created from here on wait for the next frame.
  void BeginFrame() { frameMark_ = nextId_; }
  // Without a BeginFrame first, every animation created so far advances.
  void Advance(float dt);
  void Clear();

 private:
  enum class Kind : uint8_t { MoveX, MoveY, Scale, Color, Alpha };
  struct Tween {
    TweenId id = 0;
    Kind kind = Kind::MoveX;
    Ease ease = Ease::Default;
    bool live = false;
    GameObject* object = nullptr;
    Image* image = nullptr;
    Vec3 fromV, toV;
    Color fromC, toC;
    float duration = 0;
    double elapsed = 0;  // a float sum of 144 steps of 1/144 falls short of 1 by more than the slack
    Callback done;
  };
  static Tween Make(Kind kind, GameObject* object, Image* image, float seconds, Ease ease, Callback done);
  TweenId Add(Tween t);
  void Apply(Tween& t, float k);

  std::vector<Tween> tweens_;
  TweenId nextId_ = 1;
  TweenId frameMark_ = 0;  // first id created during the current frame; 0 outside a frame
};

}  // namespace eng
