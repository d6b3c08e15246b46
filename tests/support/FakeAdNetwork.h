#pragma once
// Ad network double: records what the game asks; tests decide whether a video is loaded and
// raise the closed and rewarded events themselves.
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

  void Initialize(const std::string& id) override { appId = id; }
  void LoadRewardedVideo(const std::string& adUnitId) override { loads.push_back(adUnitId); }
  bool IsLoaded() const override { return loaded; }
  void Show() override { ++shows; }
  void SetOnClosed(Event e) override { onClosed_ = std::move(e); }
  void SetOnRewarded(Event e) override { onRewarded_ = std::move(e); }

  void RaiseClosed() {
    if (onClosed_) onClosed_();
  }
  void RaiseRewarded() {
    if (onRewarded_) onRewarded_();
  }

 private:
  Event onClosed_, onRewarded_;
};

}  // namespace test
