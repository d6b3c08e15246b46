#pragma once
// Rewarded-video advertising. Events arrive on the main thread between frames.
#include <functional>
#include <string>

namespace eng {

class AdNetwork {
 public:
  using Event = std::function<void()>;
  virtual ~AdNetwork() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual void LoadRewardedVideo(const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  virtual void SetOnClosed(Event e) = 0;
  virtual void SetOnRewarded(Event e) = 0;
  virtual void Poll(double now) { (void)now; }
  // A network whose video the game draws for it (the local stand-in) says while one plays and
  // how long it has left; a real one plays its own and answers false.
  virtual bool IsShowing() const { return false; }
  virtual double RemainingSeconds() const { return 0; }
};

}  // namespace eng
