#pragma once
// Which star and tail skins the player owns; loads them from the record and draws chest wins.
#include <array>

#include "engine/Component.h"

namespace sw {

class LootBoxController : public eng::Component {
 public:
  static LootBoxController* instance;
  std::array<bool, 9> isActiveSprite{};
  std::array<bool, 9> isActiveTail{};

  void Awake() override;
  void Start() override;

  int OpenLootBoxSprites();
  int OpenLootBoxTails();
  void CheckAllOpenSprites();
  void CheckAllOpenTails();

 private:
  void Load();
  eng::Routine LoadObjects();
};

}  // namespace sw
