#include "app/BackingStore.h"

#include <algorithm>
#include <cmath>

namespace app {

double BackingStore::ScaleForView(double viewScale) const {
  // The picture fills the page's width or its height, whichever runs out first.
  const double pictureCssW = std::min(cssW_, cssH_ * viewW_ / viewH_);
  return pictureCssW > 0 ? viewScale * viewW_ / pictureCssW : dpr_;
}

bool BackingStore::SetPage(double cssW, double cssH, double dpr) {
  cssW_ = std::max(1.0, cssW);
  cssH_ = std::max(1.0, cssH);
  dpr_ = dpr > 0 ? dpr : 1;
  return Apply();
}

bool BackingStore::Apply() {
  scale_ = std::min(dpr_, ScaleForView(viewScale_));
  const Size size{std::max(1, static_cast<int>(std::lround(cssW_ * scale_))),
                  std::max(1, static_cast<int>(std::lround(cssH_ * scale_)))};
  if (size == size_) return false;
  size_ = size;
  settle_ = kSettleFrames;
  frames_ = 0;
  sumMs_ = 0;
  return true;
}

bool BackingStore::StepTo(double viewScale) {
  viewScale_ = std::clamp(viewScale, 1.0, kMaxViewScale);
  return Apply();
}

bool BackingStore::NoteFrame(double intervalMs) {
  if (intervalMs <= 0 || intervalMs > kIgnoredGapMs) return false;
  if (settle_ > 0) {
    --settle_;
    return false;
  }
  sumMs_ += intervalMs;
  if (++frames_ < kWindow) return false;
  const bool slow = sumMs_ / frames_ > kSlowFrameMs;
  frames_ = 0;
  sumMs_ = 0;
  // A page whose device pixels already hold the picture below the scale has nothing to give
  // or to take.
  const bool deviceBound = scale_ < ScaleForView(viewScale_);
  if (slow) {
    rising_ = false;
    // Below the view's own size the picture would only blur.
    return !deviceBound && viewScale_ > 1.0 && StepTo(viewScale_ / kStep);
  }
  if (!rising_ || deviceBound || viewScale_ >= kMaxViewScale) return false;
  // Every step is a new canvas, and making one waits for the frames the GPU still has to
  // draw (tens of ms on a phone): a last step shorter than a whole one is taken with this one.
  const double next = viewScale_ * kStep;
  return StepTo(next * kStep > CapView() ? CapView() : next);
}

double BackingStore::CapView() const {
  const double pictureCssW = std::min(cssW_, cssH_ * viewW_ / viewH_);
  const double devicePixels = pictureCssW > 0 ? dpr_ * pictureCssW / viewW_ : kMaxViewScale;
  return std::clamp(devicePixels, 1.0, kMaxViewScale);
}

}  // namespace app
