#include "ui/LootBoxController.h"

#include <algorithm>
#include <string>

#include "core/GameCore.h"
#include "core/Save.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Scene.h"
#include "services/GPGSIds.h"
#include "throwing/ThrowObjectController.h"
#include "ui/UIController.h"

namespace sw {

namespace {

constexpr double kAchievementDone = 100;

void Whiten(const std::array<bool, 9>& owned, const std::vector<eng::Image*>& images) {
  const std::size_t n = std::min(owned.size(), images.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (owned[i] && images[i] != nullptr) images[i]->color = eng::Color{1, 1, 1, 1};
  }
}

}  // namespace

void LootBoxController::Awake() {
  if (!Register()) return;
  isActiveSprite.fill(false);
  isActiveTail.fill(false);
  isActiveSprite[0] = true;
  isActiveTail[0] = true;
}

// Runs after the launcher's start step, so the stored skins land on stars that exist.
void LootBoxController::Start() {
  Load();
  if (UIController::instance != nullptr) UIController::instance->OpenForSave();
  ThrowObjectController* launcher = ThrowObjectController::instance;
  GameCore* core = GameCore::instance;
  if (launcher != nullptr && core != nullptr) {
    launcher->ActiveSpriteAtIndex(core->indexSprite);
    launcher->ActiveTailAtIndex(core->indexTail);
  }
  StartRoutine(LoadObjects());
}

int LootBoxController::OpenLootBoxSprites() { return OpenOne(isActiveSprite, scene().platform().Collection()); }
int LootBoxController::OpenLootBoxTails() { return OpenOne(isActiveTail, scene().platform().Collection()); }

// Every unowned skin is equally likely; the draw is clamped so a bad source cannot index out.
int LootBoxController::OpenOne(std::array<bool, 9>& owned, eng::Random* random) {
  int unowned[9];
  int n = 0;
  for (int i = 0; i < 9; ++i) {
    if (!owned[static_cast<std::size_t>(i)]) unowned[n++] = i;
  }
  if (n == 0) return -1;
  const int k = std::clamp(random != nullptr ? random->Range(0, n) : 0, 0, n - 1);
  owned[static_cast<std::size_t>(unowned[k])] = true;
  return unowned[k];
}

void LootBoxController::CheckAllOpenSprites() { ReportIfAllOwned(isActiveSprite, GPGSIds::achievement_unlock_all_shurikens); }
void LootBoxController::CheckAllOpenTails() { ReportIfAllOwned(isActiveTail, GPGSIds::achievement_unlock_all_tails); }

void LootBoxController::ReportIfAllOwned(const std::array<bool, 9>& owned, const char* achievementId) {
  if (std::count(owned.begin(), owned.end(), true) != static_cast<std::ptrdiff_t>(owned.size())) return;
  eng::GamesService* games = scene().platform().games;
  if (games != nullptr) games->ReportProgress(achievementId, kAchievementDone, [](bool) {});
}

// A stored record that cannot be read leaves the flags as they were built; a damaged list in
// one that can is read as the first launch's (GameCore has logged the damage already).
void LootBoxController::Load() {
  eng::PrefsStore* prefs = scene().platform().prefs;
  if (prefs == nullptr || !prefs->HasKey("SV")) return;
  std::optional<Save> save = Save::Recover(prefs->GetString("SV")).record;
  if (!save) return;
  GameCore::instance->SetSv(*save);
  isActiveSprite = save->isActiveSprite;
  isActiveTail = save->isActiveTail;
}

eng::Routine LootBoxController::LoadObjects() {
  co_await eng::EndOfFrame{};
  co_await eng::EndOfFrame{};
  UIController* ui = UIController::instance;
  if (ui == nullptr) co_return;
  Whiten(isActiveSprite, ui->spriteImages);
  Whiten(isActiveTail, ui->tailImages);
}

}  // namespace sw
