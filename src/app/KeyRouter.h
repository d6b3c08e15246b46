#pragma once
// What a key or pad button does, given where the game is: an open services screen takes the
// back key first, the settings and the collection take every key as a press of their own
// buttons, then the run (pause), then the menu (start, sound, settings, quit). Shared by every shell and by scripted --key.
#include <functional>
#include <initializer_list>
#include <string_view>

#include "app/InputActions.h"

namespace eng {
class Scene;
}
namespace sw {
enum class Screen;
}

namespace app {

class KeyRouter {
 public:
  explicit KeyRouter(eng::Scene& scene) : scene_(scene) {}
  // False when the action asks to quit (the caller stores progress and stops).
  bool Perform(Action action);
  // The first of the names that the scene knows is pressed; false when none.
  bool TapTarget(std::initializer_list<std::string_view> names);
  // Like TapTarget, but presses nothing when something else covers the button's centre.
  bool PressUncovered(std::initializer_list<std::string_view> names);
  // Asked first when Esc or Back reaches the menu, the run or the collection: true when it
  // took the key.
  std::function<bool()> onEscape;

 private:
  bool PerformInCollection(Action action, bool tails);
  bool PerformInSettings(Action action);
  bool Back(Action action, sw::Screen screen);

  eng::Scene& scene_;
};

}  // namespace app
