#pragma once
// Keeps the collection screen telling the truth about the collection: a lock on every skin
// not owned yet, a mark on the skins worn, and on each open button whether the chest can be
// bought (the price, too few coins, or nothing left to win).
#include <array>
#include <string>

#include "engine/Component.h"
#include "platform/Math.h"

namespace eng {
class GameObject;
class Image;
class Text;
}  // namespace eng

namespace sw {

class LootBoxMenuView : public eng::Component {
 public:
  struct Grid {
    std::array<eng::GameObject*, 9> cells{};
    std::array<eng::GameObject*, 9> locks{};
    eng::GameObject* worn = nullptr;
  };
  struct OpenButton {
    eng::Image* image = nullptr;
    eng::Text* caption = nullptr;
    eng::GameObject* price = nullptr;  // coin and figure
  };
  Grid stars;
  Grid tails;
  OpenButton starButton;
  OpenButton tailButton;
  std::string openText;
  std::string needText;
  std::string allOwnedText;
  eng::Color ready;
  eng::Color unavailable;

  bool OnlyShows() const override { return true; }

  void Update(float dt) override;

 private:
  enum class ChestState { Ready, TooFewCoins, AllOwned };
  static void ShowOwned(Grid& grid, const std::array<bool, 9>& owned, int worn);
  void ShowState(OpenButton& button, ChestState state);
  static ChestState StateOf(const std::array<bool, 9>& owned, int money);
};

}  // namespace sw
