/*
 * Steps value animations held in a vector of reusable slots. A timeline feeds that same vector one
 * tween at a time: the completion callback of each animation or wait calls RunSequence, which
 * starts what follows. Callbacks run in the middle of Advance and may add tweens or timelines, so
 * no reference into either vector may be kept across one. Ids grow with each tween added, and
 * Advance compares them with the frame mark to tell which tweens must still wait.
 */
#include "engine/TweenRunner.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Image.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr std::size_t kInitialTweens = 64;
constexpr std::size_t kInitialTimelines = 4;
// elapsed sums float frame deltas: 30 steps of 1/60 may fall a hair short of 0.5.
constexpr double kTimeSlack = 1e-6;

float Mix(float a, float b, float e) { return a + (b - a) * e; }

}  // namespace

float Evaluate(Ease ease, float t) {
  // Clamping keeps the curves within 0 to 1. At t = 0.5 InOutSine gives 0.5 and OutQuad 0.75.
  t = std::clamp(t, 0.0f, 1.0f);
  switch (ease) {
    case Ease::InOutSine:
      return -(Cos(kPi * t) - 1.0f) * 0.5f;
    case Ease::OutQuad:
      return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::Linear:
      break;
  }
  return t;
}

TweenRunner::TweenRunner() {
  tweens_.reserve(kInitialTweens);
  timelines_.reserve(kInitialTimelines);
}

TweenStep TweenStep::MoveX(GameObject* target, float to, float seconds, Ease ease) {
  TweenStep s;
  s.kind = Kind::MoveX;
  s.object = target;
  s.to = {to, 0, 0};
  s.seconds = seconds;
  s.ease = ease;
  return s;
}

TweenStep TweenStep::MoveY(GameObject* target, float to, float seconds, Ease ease) {
  // MoveX fills in the target, time and curve; its kind and goal are then replaced.
  TweenStep s = MoveX(target, 0, seconds, ease);
  s.kind = Kind::MoveY;
  s.to = {0, to, 0};
  return s;
}

TweenStep TweenStep::Scale(GameObject* target, Vec3 to, float seconds, Ease ease) {
  TweenStep s = MoveX(target, 0, seconds, ease);
  s.kind = Kind::Scale;
  s.to = to;
  return s;
}

TweenStep TweenStep::Wait(float seconds) {
  TweenStep s;
  s.kind = Kind::Wait;
  s.seconds = seconds;
  return s;
}

TweenStep TweenStep::Call(Callback call) {
  TweenStep s;
  s.kind = Kind::Call;
  s.call = std::move(call);
  return s;
}

TweenRunner::Tween TweenRunner::Make(Kind kind, GameObject* object, Image* image, float seconds, Ease ease,
                                     Callback done) {
  Tween t;
  t.kind = kind;
  t.ease = ease;
  t.image = image;
  // An image's tween is filed under the image's object, because Cancel and IsTweening compare
  // objects.
  t.object = image != nullptr ? image->gameObject() : object;
  t.duration = seconds;
  t.done = std::move(done);
  if (image != nullptr) t.fromC = image->color;
  return t;
}

TweenId TweenRunner::MoveX(GameObject* target, float to, float seconds, Ease ease, Callback done) {
  Tween t = Make(Kind::MoveX, target, nullptr, seconds, ease, std::move(done));
  // A null target is accepted: the tween runs its time and calls done, but Apply writes nothing.
  if (target != nullptr) t.fromV = target->Position();
  t.toV = {to, 0, 0};
  return Add(std::move(t));
}

TweenId TweenRunner::MoveY(GameObject* target, float to, float seconds, Ease ease, Callback done) {
  Tween t = Make(Kind::MoveY, target, nullptr, seconds, ease, std::move(done));
  if (target != nullptr) t.fromV = target->Position();
  t.toV = {0, to, 0};
  return Add(std::move(t));
}

TweenId TweenRunner::Scale(GameObject* target, Vec3 to, float seconds, Ease ease, Callback done) {
  Tween t = Make(Kind::Scale, target, nullptr, seconds, ease, std::move(done));
  if (target != nullptr) t.fromV = target->LocalScale();
  t.toV = to;
  return Add(std::move(t));
}

TweenId TweenRunner::ColorTo(Image* target, Color to, float seconds, Ease ease, Callback done) {
  Tween t = Make(Kind::Color, nullptr, target, seconds, ease, std::move(done));
  t.toC = to;
  return Add(std::move(t));
}

TweenId TweenRunner::AlphaTo(Image* target, float to, float seconds, Ease ease, Callback done) {
  Tween t = Make(Kind::Alpha, nullptr, target, seconds, ease, std::move(done));
  // Make has already read the image's colour into fromC; of this goal, Apply uses only the alpha.
  t.toC = t.fromC.WithAlpha(to);
  return Add(std::move(t));
}

// Dead entries are reused so that a warmed runner never grows.
TweenId TweenRunner::Add(Tween t) {
  t.id = nextId_++;
  t.live = true;
  t.elapsed = 0;
  for (Tween& slot : tweens_) {
    // The free slot may lie ahead of a running Advance loop; the new id is what keeps it from
    // stepping in the same pass.
    if (slot.live) continue;
    slot = std::move(t);
    return slot.id;
  }
  tweens_.push_back(std::move(t));
  return tweens_.back().id;
}

void TweenRunner::Apply(Tween& t, float k) {
  // At the end the target itself is written below, since Mix at 1 can miss it by rounding.
  const float e = k >= 1 ? 1.0f : Evaluate(t.ease, k);
  const bool end = k >= 1;
  switch (t.kind) {
    case Kind::MoveX:
    case Kind::MoveY: {
      if (t.object == nullptr) return;
      // The position is read afresh and one axis replaced, so MoveX and MoveY can run on the same
      // object together.
      Vec3 p = t.object->Position();
      if (t.kind == Kind::MoveX) p.x = end ? t.toV.x : Mix(t.fromV.x, t.toV.x, e);
      if (t.kind == Kind::MoveY) p.y = end ? t.toV.y : Mix(t.fromV.y, t.toV.y, e);
      t.object->SetPosition(p);
      return;
    }
    case Kind::Scale:
      if (t.object == nullptr) return;
      t.object->SetLocalScale(end ? t.toV
                                  : Vec3{Mix(t.fromV.x, t.toV.x, e), Mix(t.fromV.y, t.toV.y, e), Mix(t.fromV.z, t.toV.z, e)});
      return;
    case Kind::Color:
      if (t.image == nullptr) return;
      t.image->color = end ? t.toC : Color::Lerp(t.fromC, t.toC, e);
      return;
    case Kind::Alpha:
      if (t.image == nullptr) return;
      // Red, green and blue are left alone, so a change made to them during the fade survives.
      t.image->color.a = end ? t.toC.a : Mix(t.fromC.a, t.toC.a, e);
      return;
    case Kind::Wait:
      return;
  }
}

// Free timelines are reused, as tweens are, so a warmed runner never grows.
void TweenRunner::StartSequence(const TweenStep* steps, std::size_t n) {
  std::size_t index = 0;
  while (index < timelines_.size() && timelines_[index].live) ++index;
  if (index == timelines_.size()) timelines_.emplace_back();
  Timeline& line = timelines_[index];
  line.live = true;
  line.count = n;
  line.next = 0;
  // Steps are copied, so the caller's array may be a temporary. Entries past n may be left from an
  // earlier timeline; count keeps RunSequence from reaching them.
  for (std::size_t i = 0; i < n; ++i) line.steps[i] = steps[i];
  RunSequence(static_cast<int>(index));
}

void TweenRunner::RunSequence(int index) {
  // Careful: a call may start another timeline and reallocate timelines_; index every time.
  while (timelines_[index].live && timelines_[index].next < timelines_[index].count) {
    Timeline& line = timelines_[index];
    // next moves on before the step runs, so re-entry from the step's completion takes the
    // following one.
    TweenStep& step = line.steps[line.next++];
    if (step.kind != TweenStep::Kind::Call) {
      Add(StepTween(step, index));
      return;
    }
    // Moved to a local first: the call may reallocate timelines_, which would destroy the step
    // while its callback runs.
    Callback call = std::move(step.call);
    step.call.Reset();
    if (call) call();
  }
  EndSequence(index);
}

void TweenRunner::EndSequence(int index) {
  Timeline& line = timelines_[index];
  line.live = false;
  // Also drops the calls that a cancelled timeline never reached.
  for (TweenStep& step : line.steps) step.call.Reset();
}

// The start value is read now, when the step before has completed, as a callback would read it.
TweenRunner::Tween TweenRunner::StepTween(const TweenStep& step, int index) {
  Kind kind = Kind::Wait;
  switch (step.kind) {
    case TweenStep::Kind::MoveX: kind = Kind::MoveX; break;
    case TweenStep::Kind::MoveY: kind = Kind::MoveY; break;
    case TweenStep::Kind::Scale: kind = Kind::Scale; break;
    // A wait becomes a tween that writes nothing; a call never gets here, as RunSequence runs it
    // itself.
    case TweenStep::Kind::Wait:
    case TweenStep::Kind::Call: break;
  }
  Tween t = Make(kind, step.object, nullptr, step.seconds, step.ease, [this, index] { RunSequence(index); });
  if (step.object != nullptr) t.fromV = kind == Kind::Scale ? step.object->LocalScale() : step.object->Position();
  t.toV = step.to;
  // Lets Cancel end the whole timeline, not just this step.
  t.sequence = index;
  return t;
}

void TweenRunner::Advance(float dt) {
  // Tweens added during this frame, before or during this pass, first advance next frame.
  const TweenId firstNew = frameMark_ != 0 ? frameMark_ : nextId_;
  frameMark_ = 0;
  // Slots appended by callbacks lie at n or beyond, so this pass does not visit them.
  const std::size_t n = tweens_.size();
  for (std::size_t i = 0; i < n; ++i) {
    // Careful: a callback may add tweens and reallocate the vector; re-index every time.
    if (!tweens_[i].live || tweens_[i].id >= firstNew) continue;
    Tween& t = tweens_[i];
    t.elapsed += dt;
    // With a dt of 0 or more, a zero duration is over at once, so the division below never sees
    // it.
    const bool over = t.elapsed >= t.duration - kTimeSlack;
    const float k = over ? 1.0f : static_cast<float>(t.elapsed / t.duration);
    Apply(t, k);
    if (k < 1) continue;
    // The slot is freed and its callback moved out before the call, which may reuse this slot or
    // reallocate the vector. t must not be touched after done().
    t.live = false;
    Callback done = std::move(t.done);
    t.done.Reset();
    if (done) done();
  }
}

void TweenRunner::Cancel(const GameObject* target) {
  for (Tween& t : tweens_) {
    // A timeline's wait has no object, so cancelling the target of another step does not stop a
    // timeline that is waiting.
    if (!t.live || t.object != target) continue;
    t.live = false;
    t.done.Reset();
    if (t.sequence != kNoSequence) EndSequence(t.sequence);
  }
}

bool TweenRunner::IsTweening(const GameObject* target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const Tween& t) { return t.live && t.object == target; });
}

int TweenRunner::ActiveCount() const {
  // A running wait counts too, being a tween of its own.
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.live; }));
}

void TweenRunner::Clear() {
  for (Tween& t : tweens_) {
    t.live = false;
    // Completion callbacks are dropped here, not run.
    t.done.Reset();
  }
  for (std::size_t i = 0; i < timelines_.size(); ++i) EndSequence(static_cast<int>(i));
}

}  // namespace eng
