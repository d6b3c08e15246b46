#pragma once
// What a player feels: the phone's vibration, a gamepad's rumble. A device with neither takes
// the call and does nothing, so the game never asks first.
namespace eng {

class Haptics {
 public:
  struct Pulse {
    float strength = 1;  // 0..1; a vibrator that has no strength plays the length alone
    int ms = 0;
  };
  virtual ~Haptics() = default;
  virtual void Play(Pulse pulse) = 0;
};

}  // namespace eng
