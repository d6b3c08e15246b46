#include "app/KeyRouter.h"

#include <string>

#include "scene/MainScene.h"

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
bool KeyRouter::PerformInCollection(Action action) {
  const sw::CollectionPage page = sw::ShownCollectionPage();
  if (page == sw::CollectionPage::Closed) return false;
  const bool tails = page == sw::CollectionPage::Tails;
  if (const int n = ChoiceNumber(action); n > 0) {
    TapTarget({(std::string(tails ? "tail" : "skin") + std::to_string(n - 1))});
    return true;
  }
  switch (action) {
    case Action::Start:
    case Action::StartOrPause:
      TapTarget({tails ? "openTailCase" : "openSpriteCase"});
      return true;
    case Action::Left:
      TapTarget({"leftPage"});
      return true;
    case Action::Right:
      TapTarget({"rightPage"});
      return true;
    case Action::Back:
    case Action::BackOrQuit:
      TapTarget({"closeLootBoxMenu"});
      return true;
    default:
      return false;
  }
}

// An open services screen takes the back key before anything else: its close button when it
// has one; the video has none, so the key does nothing while it plays.
bool KeyRouter::BackToOverlay() {
  if (sw::OpenOverlay(scene_).empty()) return false;
  TapTarget({"closeOverlay"});
  return true;
}

// Esc: an overlay first, then pause (or resume) during a run; in the menu it quits. The pad's
// back button only ever goes back.
bool KeyRouter::Back(Action action) {
  if (BackToOverlay()) return true;
  if (PerformInCollection(action)) return true;
  if (action == Action::Back) {
    sw::ResumeRun(scene_);
    return true;
  }
  if (sw::TogglePause(scene_)) return true;
  return !sw::MenuAtRest(scene_);
}

bool KeyRouter::Perform(Action action) {
  // A scripted press may come in the same frame as the one that opened a services screen (or
  // the frame after a share); the screen must already take it.
  sw::OpenOverlay(scene_);
  if (action == Action::Back || action == Action::BackOrQuit) return Back(action);
  if (PerformInCollection(action)) return true;
  switch (action) {
    case Action::Start:
      PressUncovered({"startButton"});
      break;
    case Action::Sound:
      PressUncovered({"soundButton"});
      break;
    case Action::Left:
      PressUncovered({"leftB", "left"});
      break;
    case Action::Right:
      PressUncovered({"rightB", "right"});
      break;
    case Action::Pause:
      sw::TogglePause(scene_);
      break;
    case Action::StartOrPause:
      if (!sw::TogglePause(scene_)) PressUncovered({"startButton"});
      break;
    case Action::Suspend:
      sw::PauseRun(scene_);
      break;
    default:
      break;
  }
  return true;
}

}  // namespace app
