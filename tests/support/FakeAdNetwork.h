#pragma once
// Ad network double: records what the game asks; tests decide whether a video is loaded and
// raise the closed and rewarded events themselves. A shown video plays until EndVideo.
#include <string>
#include <utility>
#include <vector>

#include "platform/AdNetwork.h"

namespace test {

class FakeAdNetwork : public eng::AdNetwork {
 public:
  std::string appId;
  std::vector<std::string> loads;
  int shows = 0;
  bool loaded = false;
  bool showing = false;
  double remaining = 3;

  void Initialize(const std::string& id) override { appId = id; }
  void LoadRewardedVideo(const std::string& adUnitId) override { loads.push_back(adUnitId); }
  bool IsLoaded() const override { return loaded; }
  void Show() override {
    ++shows;
    showing = true;
  }
  bool IsShowing() const override { return showing; }
  double RemainingSeconds() const override { return showing ? remaining : 0; }
  void SetOnClosed(Event e) override { onClosed_ = std::move(e); }
  void SetOnRewarded(Event e) override { onRewarded_ = std::move(e); }

  void RaiseClosed() {
    if (onClosed_) onClosed_();
  }
  void RaiseRewarded() {
    if (onRewarded_) onRewarded_();
  }
  // The video plays to its end: the reward, then the close, as the network raises them.
  void EndVideo() {
    showing = false;
    RaiseRewarded();
    RaiseClosed();
  }

 private:
  Event onClosed_, onRewarded_;
};

}  // namespace test
