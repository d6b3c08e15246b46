#pragma once
// Stand-in for the rewarded-video network: a video loads a second after it is asked for and
// "plays" for three seconds (the game draws it over everything from IsShowing and
// RemainingSeconds), then the reward and close events arrive, once each and in that order, on
// a poll: on the main thread, between frames.
#include <string>

#include "platform/AdNetwork.h"
#include "platform/Log.h"

namespace backend {

class LocalAdNetwork : public eng::AdNetwork {
 public:
  static constexpr double kLoadSeconds = 1.0;
  static constexpr double kVideoSeconds = 3.0;

  explicit LocalAdNetwork(eng::Log& log) : log_(log) {}

  void Initialize(const std::string& appId) override;
  void LoadRewardedVideo(const std::string& adUnitId) override;
  bool IsLoaded() const override { return loaded_; }
  void Show() override;
  void SetOnClosed(Event e) override { onClosed_ = std::move(e); }
  void SetOnRewarded(Event e) override { onRewarded_ = std::move(e); }
  void Poll(double now) override;

  bool IsShowing() const override { return showing_; }
  double RemainingSeconds() const override;
  int Shown() const { return shown_; }

 private:
  eng::Log& log_;
  Event onClosed_, onRewarded_;
  double now_ = 0;
  double loadDone_ = 0;
  double showEnd_ = 0;
  bool loading_ = false;
  bool loaded_ = false;
  bool showing_ = false;
  int shown_ = 0;
};

}  // namespace backend
