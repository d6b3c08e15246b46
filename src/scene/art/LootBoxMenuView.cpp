/*
 * Copies the state of the collection onto the screen on every update, reading the owned flags from
 * LootBoxController and the worn indices and money from GameCore without changing either. Locks
 * and the worn mark are set directly; each open button first gets a ChestState, which then decides
 * its caption, price and colour. Nothing is touched until both singletons exist.
 */
#include "scene/art/LootBoxMenuView.h"

#include <algorithm>

#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Text.h"
#include "ui/LootBoxController.h"
#include "ui/UIController.h"

namespace sw {

namespace {
constexpr float kCaptionBesidePrice = -0.45f;
constexpr float kCaptionWidthBesidePrice = 1.3f;  // its right edge stays clear of the coin
constexpr float kCaptionWidthAlone = 2.3f;
}  // namespace

void LootBoxMenuView::Update(float dt) {
  (void)dt;
  const LootBoxController* loot = LootBoxController::instance;
  const GameCore* core = GameCore::instance;
  if (loot == nullptr || core == nullptr) return;
  ShowOwned(stars, loot->isActiveSprite, core->indexSprite);
  ShowOwned(tails, loot->isActiveTail, core->indexTail);
  ShowState(starButton, StateOf(loot->isActiveSprite, core->money));
  ShowState(tailButton, StateOf(loot->isActiveTail, core->money));
}

void LootBoxMenuView::ShowOwned(Grid& grid, const std::array<bool, 9>& owned, int worn) {
  for (std::size_t i = 0; i < owned.size(); ++i) {
    if (grid.locks[i] != nullptr) grid.locks[i]->SetActive(!owned[i]);
  }
  if (grid.worn == nullptr) return;
  // The range test must come before the lookup: an index outside 0 to 8 or a skin not owned hides
  // the mark.
  const bool valid = worn >= 0 && worn < 9 && owned[static_cast<std::size_t>(worn)];
  grid.worn->SetActive(valid);
  if (valid && grid.cells[static_cast<std::size_t>(worn)] != nullptr) {
    // One mark serves the whole grid, so it is moved onto the worn cell.
    grid.worn->SetPosition(grid.cells[static_cast<std::size_t>(worn)]->Position());
  }
}

LootBoxMenuView::ChestState LootBoxMenuView::StateOf(const std::array<bool, 9>& owned, int money) {
  // Tested before the money, so a full collection reads as such even when the player is short of
  // coins. Holding exactly the price counts as Ready.
  if (std::all_of(owned.begin(), owned.end(), [](bool b) { return b; })) return ChestState::AllOwned;
  return money < UIController::kChestPrice ? ChestState::TooFewCoins : ChestState::Ready;
}

// Texts change only when the state does, so a steady screen assigns nothing.
void LootBoxMenuView::ShowState(OpenButton& button, ChestState state) {
  // A button without a caption is skipped entirely, its price and image included.
  if (button.caption == nullptr) return;
  const std::string& text = state == ChestState::Ready ? openText : state == ChestState::TooFewCoins ? needText : allOwnedText;
  if (button.caption->text != text) button.caption->text = text;
  const bool priced = state != ChestState::AllOwned;
  if (button.price != nullptr) button.price->SetActive(priced);
  eng::GameObject* caption = button.caption->gameObject();
  // With the price hidden the caption moves back to the middle and may be wider; its own height is
  // kept.
  caption->SetLocalPosition({priced ? kCaptionBesidePrice : 0.0f, caption->LocalPosition().y, 0});
  button.caption->maxWidth = priced ? kCaptionWidthBesidePrice : kCaptionWidthAlone;
  if (button.image != nullptr) button.image->color = state == ChestState::Ready ? ready : unavailable;
}

}  // namespace sw
