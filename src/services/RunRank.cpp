#include "services/RunRank.h"

#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Text.h"
#include "platform/GamesService.h"
#include "ui/Strings.h"

namespace sw {

namespace {

const eng::OnlineBoards* Boards(const eng::Scene& scene) {
  const eng::GamesService* games = scene.platform().games;
  const eng::OnlineBoards* online = games != nullptr ? games->Online() : nullptr;
  return online != nullptr && online->status != eng::OnlineBoards::Status::Off ? online : nullptr;
}

}  // namespace

// A rank already known at launch belongs to no run on this screen.
void RunRank::Start() {
  const eng::OnlineBoards* online = Boards(scene());
  seen_ = online != nullptr ? online->rankedRuns : 0;
  Show(false);
}

// The answer may come while the menu is back, or not at all (offline, unranked run).
void RunRank::Update(float) {
  const eng::OnlineBoards* online = Boards(scene());
  const bool running = GameCore::instance != nullptr && GameCore::instance->isStartGame;
  if (online == nullptr || running) {
    if (online != nullptr) seen_ = online->rankedRuns;
    Show(false);
    return;
  }
  if (online->rankedRuns == seen_ || online->lastRunRank <= 0 || label == nullptr) return;
  label->SetText(Strings::Fill(format, std::to_string(online->lastRunRank)));
  Show(true);
}

void RunRank::Show(bool shown) {
  if (label != nullptr && label->gameObject()->ActiveSelf() != shown) label->gameObject()->SetActive(shown);
}

}  // namespace sw
