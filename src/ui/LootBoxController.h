#pragma once
// Which star and tail skins the player owns; loads them from the record and draws chest wins.
#include <array>

#include "engine/SceneSingleton.h"

namespace eng {
class Random;
}

namespace sw {

class LootBoxController : public eng::SceneSingleton<LootBoxController> {
 public:
  std::array<bool, 9> isActiveSprite{};
  std::array<bool, 9> isActiveTail{};

  void Awake() override;
  void Start() override;

  int OpenLootBoxSprites();
  int OpenLootBoxTails();
  void CheckAllOpenSprites();
  void CheckAllOpenTails();

 private:
  static int OpenOne(std::array<bool, 9>& owned, eng::Random* random);
  void ReportIfAllOwned(const std::array<bool, 9>& owned, const char* achievementId);
  void Load();
  eng::Routine LoadObjects();
};

}  // namespace sw
