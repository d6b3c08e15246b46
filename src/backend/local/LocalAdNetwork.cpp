/*
 * Simulates a rewarded video with flags and deadlines on the clock last passed to Poll. A load
 * request or Show only sets a deadline. A later Poll finds it reached and marks the video loaded,
 * or ends it and fires the handlers.
 */
#include "backend/local/LocalAdNetwork.h"

#include <algorithm>

namespace backend {

void LocalAdNetwork::Initialize(const std::string& appId) { log_.Info("ads: local ad network for " + appId); }

void LocalAdNetwork::LoadRewardedVideo(const std::string& adUnitId) {
  if (loaded_ || loading_) return;
  loading_ = true;
  loadDone_ = now_ + kLoadSeconds;
  log_.Info("ads: loading " + adUnitId);
}

void LocalAdNetwork::Show() {
  if (!loaded_ || showing_) {
    log_.Info("ads: no video ready to show");
    return;
  }
  loaded_ = false;
  showing_ = true;
  showEnd_ = now_ + kVideoSeconds;
  ++shown_;
  log_.Info("ads: showing a rewarded video");
}

double LocalAdNetwork::RemainingSeconds() const { return showing_ ? std::max(0.0, showEnd_ - now_) : 0.0; }

void LocalAdNetwork::Poll(double now) {
  now_ = now;
  if (loading_ && now >= loadDone_) {
    loading_ = false;
    loaded_ = true;
  }
  if (showing_ && now >= showEnd_) {
    // Cleared before the handlers run, so they already see the video as finished.
    showing_ = false;
    // Copies: a handler may replace the handlers.
    const Event rewarded = onRewarded_;
    const Event closed = onClosed_;
    if (rewarded) rewarded();
    if (closed) closed();
  }
}

}  // namespace backend
