#include "app/KeyRouter.h"

#include <string>

#include "scene/MainScene.h"
#include "scene/TapTargets.h"

namespace app {

bool KeyRouter::TapTarget(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    eng::Vec2 pixel;
    if (sw::FindTapTarget(scene_, name, &pixel)) {
      scene_.Tap(pixel);
      return true;
    }
  }
  return false;
}

// A key stands for its button alone: when something covers the button (the pause overlay over
// the throw buttons), a press at its centre would reach that instead, so nothing is pressed.
bool KeyRouter::PressUncovered(std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    eng::Vec2 pixel;
    if (!sw::FindTapTarget(scene_, name, &pixel)) continue;
    if (sw::TapTargetOnTop(scene_, name)) scene_.Tap(pixel);
    return true;
  }
  return false;
}

// While the collection is shown its own buttons take the keys, each as a press at the
// button's centre: a button that takes no touch then takes no key either.
bool KeyRouter::PerformInCollection(Action action, bool tails) {
  if (const int n = ChoiceNumber(action); n > 0) {
    TapTarget({sw::tap::SkinCell(tails, n - 1)});
    return true;
  }
  switch (action) {
    case Action::Start:
    case Action::StartOrPause:
      TapTarget({tails ? sw::tap::kOpenTailChest : sw::tap::kOpenStarChest});
      return true;
    case Action::Left:
      TapTarget({sw::tap::kTrailsPage});
      return true;
    case Action::Right:
      TapTarget({sw::tap::kStarsPage});
      return true;
    default:
      return false;
  }
}

bool KeyRouter::Perform(Action action) {
  // A scripted press may come in the same frame as the one that opened a services screen (or
  // the frame after a share); the screen must already take it.
  sw::OpenOverlay(scene_);
  const sw::Screen screen = sw::ShownScreen(scene_);
  if (screen == sw::Screen::Settings) return PerformInSettings(action);
  if (action == Action::Back || action == Action::BackOrQuit) return Back(action, screen);
  const bool collection = screen == sw::Screen::StarsPage || screen == sw::Screen::TailsPage;
  if (collection && PerformInCollection(action, screen == sw::Screen::TailsPage)) return true;
  const bool inRun = screen == sw::Screen::Run || screen == sw::Screen::Paused;
  switch (action) {
    case Action::Start:
      PressUncovered({sw::tap::kStartButton});
      return true;
    case Action::Sound:
      PressUncovered({sw::tap::kSoundButton});
      return true;
    case Action::Left:
      PressUncovered({sw::tap::kLeftThrowButton, sw::tap::kLeftThrow});
      return true;
    case Action::Right:
      PressUncovered({sw::tap::kRightThrowButton, sw::tap::kRightThrow});
      return true;
    case Action::Pause:
      sw::TogglePause(scene_);
      return true;
    case Action::StartOrPause:
      if (inRun) {
        sw::TogglePause(scene_);
      } else {
        PressUncovered({sw::tap::kStartButton});
      }
      return true;
    case Action::Suspend:
      sw::PauseRun(scene_);
      return true;
    case Action::Settings:
      PressUncovered({sw::tap::kSettingsButton});
      return true;
    default:
      return true;
  }
}

// Back closes what is on top: a services screen, then the collection; in a run Esc pauses or
// resumes (Back only resumes); in the menu Esc quits, but only once the menu is still, so a
// press during the opening or the closing is not taken for "leave".
bool KeyRouter::Back(Action action, sw::Screen screen) {
  if (screen == sw::Screen::Overlay) {
    TapTarget({sw::tap::kCloseOverlay});
    return true;
  }
  if (onEscape && onEscape()) return true;
  const bool quitKey = action == Action::BackOrQuit;
  switch (screen) {
    case sw::Screen::StarsPage:
    case sw::Screen::TailsPage:
      TapTarget({sw::tap::kCloseCollection});
      return true;
    case sw::Screen::Run:
    case sw::Screen::Paused:
      if (quitKey) {
        sw::TogglePause(scene_);
      } else {
        sw::ResumeRun(scene_);
      }
      return true;
    case sw::Screen::Menu:
      return !quitKey;
    default:
      return true;
  }
}

// The settings screen takes every key while it is shown: back closes it, 1 to 3 flip its rows,
// Enter closes it too; the rest do nothing, as every touch outside its buttons does nothing.
bool KeyRouter::PerformInSettings(Action action) {
  static constexpr std::string_view kRows[] = {sw::tap::kReducedMotionRow, sw::tap::kLargerTextRow,
                                               sw::tap::kVibrationRow};
  const int n = ChoiceNumber(action);
  if (n >= 1 && n <= 3) {
    PressUncovered({kRows[n - 1]});
  } else if (action == Action::Back || action == Action::BackOrQuit || action == Action::Start ||
             action == Action::Settings) {
    PressUncovered({sw::tap::kCloseSettings});
  }
  return true;
}

}  // namespace app
