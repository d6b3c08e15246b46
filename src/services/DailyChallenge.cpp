#include "services/DailyChallenge.h"

#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "platform/GamesService.h"
#include "ui/MainScreenSettings.h"
#include "ui/UIController.h"

namespace sw {

void DailyChallenge::Start() { Show(Ready()); }

// The ticket comes some time after sign-in, and is spent by the run it starts.
void DailyChallenge::Update(float) { Show(Ready()); }

bool DailyChallenge::Ready() const {
  const eng::GamesService* games = scene().platform().games;
  const eng::OnlineBoards* online = games != nullptr ? games->Online() : nullptr;
  return online != nullptr && online->dailyReady;
}

// The start button's press (its sound, its run), with the day's field chosen first; a press the start would ignore (the
// menu still closing) chooses nothing either.
void DailyChallenge::Play() {
  if (UIController::instance == nullptr || MainScreenSettings::instance == nullptr) return;
  if (MainScreenSettings::instance->IsClosing() || !Ready()) return;
  if (UIController::instance->startButton == nullptr) return;
  scene().platform().games->ChooseDailyRun();
  UIController::instance->startButton->Click();
}

void DailyChallenge::Show(bool shown) {
  if (button != nullptr && button->ActiveSelf() != shown) button->SetActive(shown);
}

}  // namespace sw
