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

// One step of a timeline (TweenRunner::Sequence): a value animation, a wait, or a call.
class TweenStep {
 public:
  static TweenStep MoveX(GameObject* target, float to, float seconds, Ease ease = Ease::Default);
  static TweenStep MoveY(GameObject* target, float to, float seconds, Ease ease = Ease::Default);
  static TweenStep Scale(GameObject* target, Vec3 to, float seconds, Ease ease = Ease::Default);
  static TweenStep Wait(float seconds);
  static TweenStep Call(Callback call);

 private:
  friend class TweenRunner;
  enum class Kind : uint8_t { MoveX, MoveY, Scale, Wait, Call };
  Kind kind = Kind::Call;
  Ease ease = Ease::Default;
  GameObject* object = nullptr;
  Vec3 to;
  float seconds = 0;
  Callback call;
};

class TweenRunner {
 public:
  static constexpr std::size_t kMaxSteps = 8;

  TweenRunner();
  TweenId MoveX(GameObject* target, float to, float seconds, Ease ease = Ease::Default, Callback done = {});
  TweenId MoveY(GameObject* target, float to, float seconds, Ease ease = Ease::Default, Callback done = {});
  TweenId Scale(GameObject* target, Vec3 to, float seconds, Ease ease = Ease::Default, Callback done = {});
  TweenId ColorTo(Image* target, Color to, float seconds, Ease ease = Ease::Default, Callback done = {});
  TweenId AlphaTo(Image* target, float to, float seconds, Ease ease = Ease::Default, Callback done = {});

  // Runs the steps one after another, each as if the one before had started it from its
  // completion callback: an animation step starts when the step before completes and first
  // advances in the next frame; a call runs at once. Starting it runs it up to its first
  // animation or wait. Cancelling the target of the running step ends the timeline there.
  //   Sequence({TweenStep::Scale(mask, {0, 0, 1}, 0.2f), TweenStep::Call(start), ...});
  template <std::size_t N>
  void Sequence(const TweenStep (&steps)[N]) {
    static_assert(N <= kMaxSteps, "a timeline holds at most kMaxSteps steps");
    StartSequence(steps, N);
  }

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
  enum class Kind : uint8_t { MoveX, MoveY, Scale, Color, Alpha, Wait };
  static constexpr int kNoSequence = -1;
  struct Tween {
    TweenId id = 0;
    Kind kind = Kind::MoveX;
    Ease ease = Ease::Default;
    bool live = false;
    int sequence = kNoSequence;  // the timeline this is a step of
    GameObject* object = nullptr;
    Image* image = nullptr;
    Vec3 fromV, toV;
    Color fromC, toC;
    float duration = 0;
    double elapsed = 0;  // a float sum of 144 steps of 1/144 falls short of 1 by more than the slack
    Callback done;
  };
  struct Timeline {
    bool live = false;
    std::size_t count = 0;
    std::size_t next = 0;
    TweenStep steps[kMaxSteps];
  };
  static Tween Make(Kind kind, GameObject* object, Image* image, float seconds, Ease ease, Callback done);
  TweenId Add(Tween t);
  void Apply(Tween& t, float k);
  void StartSequence(const TweenStep* steps, std::size_t n);
  void RunSequence(int index);
  void EndSequence(int index);
  Tween StepTween(const TweenStep& step, int index);

  std::vector<Tween> tweens_;
  std::vector<Timeline> timelines_;
  TweenId nextId_ = 1;
  TweenId frameMark_ = 0;  // first id created during the current frame; 0 outside a frame
};

}  // namespace eng
