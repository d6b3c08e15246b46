/*
 * Plays one pulse on the device's vibrator, which takes only a duration, and on every connected
 * gamepad that has a rumble actuator.
 */
#include "backend/web/WebHaptics.h"

#include <emscripten.h>

namespace backend {

void WebHaptics::Play(Pulse pulse) {
  if (pulse.ms <= 0) return;
  EM_ASM(
      {
        var ms = $0;
        var strength = $1;
        try {
          if (navigator.vibrate) navigator.vibrate(ms);
          var pads = navigator.getGamepads ? navigator.getGamepads() : [];
          for (var i = 0; i < pads.length; i++) {
            // Empty gamepad slots are null.
            var actuator = pads[i] && pads[i].vibrationActuator;
            if (actuator && actuator.playEffect) {
              // Strength 0.8 drives both motors at 0.8; 0.5 gives the strong one only 0.125. A
              // refusal arrives as a rejected promise, which the try would not catch.
              actuator.playEffect('dual-rumble', {duration: ms, strongMagnitude: strength >= 0.75 ? strength : strength / 4,
                                                  weakMagnitude: strength}).catch(function() {});
            }
          }
        } catch (e) {
          // A browser that refuses (no user gesture yet, a policy) plays nothing.
        }
      },
      pulse.ms, pulse.strength);
}

}  // namespace backend
