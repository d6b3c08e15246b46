/*
 * Boils the play state down to 32 bits by feeding values one after another into a running hash.
 * PlayHash::Of takes the draw count, then the game core, the spawner and the field, read through
 * their static instances; one that is null adds nothing. Floats go in by their bits, so the
 * comparison is exact, and the order of the values is part of the result.
 */
#include "replay/PlayHash.h"

#include <cstring>

#include "core/GameCore.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "field/BlackBlock.h"
#include "field/ColorBlocks.h"
#include "field/MoveLineController.h"
#include "field/SpawnBlockController.h"

namespace replay {

namespace {

// FNV-1a over 32-bit words, folded at the end: cheap, and any one changed bit changes it.
class Digest {
 public:
  void Add(uint32_t v) {
    // Low byte first by shifting, so the machine's byte order does not matter.
    for (int i = 0; i < 4; ++i) {
      h_ ^= (v >> (8 * i)) & 0xffu;
      h_ *= 0x100000001b3ull;
    }
  }
  // memcpy: the web build's library has no std::bit_cast yet.
  void Add(float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Add(bits);
  }
  void Add(int v) { Add(static_cast<uint32_t>(v)); }
  void Add(bool v) { Add(v ? 1u : 0u); }
  void Add(uint64_t v) {
    Add(static_cast<uint32_t>(v));
    Add(static_cast<uint32_t>(v >> 32));
  }
  uint32_t Value() const { return static_cast<uint32_t>(h_ ^ (h_ >> 32)); }

 private:
  uint64_t h_ = 0xcbf29ce484222325ull;
};

// A ColorBlocks of type 3 gives 3, or 13 with isBreakBlock set; a BlackBlock gives 100 and a block
// with neither component 200.
uint32_t KindOf(eng::GameObject* block) {
  if (block->GetComponent<sw::BlackBlock>() != nullptr) return 100;
  if (const auto* coloured = block->GetComponent<sw::ColorBlocks>()) {
    return static_cast<uint32_t>(coloured->type) + (coloured->isBreakBlock ? 10u : 0u);
  }
  return 200;
}

void AddField(Digest& d) {
  const sw::MoveLineController* line = sw::MoveLineController::instance;
  if (line == nullptr) return;
  d.Add(line->GetSpeedValue());
  for (const auto& segment : line->moveLineTransform) {
    for (eng::GameObject* column : segment) {
      if (column == nullptr) continue;
      d.Add(column->Position().y);
      const int n = column->ChildCount();
      for (int i = 0; i < n; ++i) {
        eng::GameObject* block = column->Child(i);
        if (!block->ActiveSelf()) continue;
        const eng::Vec3 p = block->LocalPosition();
        d.Add(KindOf(block));
        d.Add(p.x);
        d.Add(p.y);
        d.Add(block->LocalScale().y);
      }
    }
  }
}

}  // namespace

uint32_t PlayHash::Of(eng::Scene& scene, uint64_t draws, int coinsAtStart) {
  (void)scene;
  Digest d;
  // Recorder keeps these hashes in its replays: adding, dropping or moving an Add makes a playback
  // disagree with those recorded before.
  d.Add(draws);
  if (const sw::GameCore* core = sw::GameCore::instance) {
    d.Add(core->score);
    d.Add(core->lives);
    // The difference, so that the balance a player starts with does not count.
    d.Add(core->money - coinsAtStart);
    d.Add(core->isImmun);
    d.Add(core->isStartGame);
    d.Add(core->breakWhiteBlock);
    d.Add(core->breakDebuffBlock);
    d.Add(core->breakGoldBlock);
    d.Add(core->breakImmunBlock);
  }
  if (const sw::SpawnBlockController* spawner = sw::SpawnBlockController::instance) d.Add(spawner->countBlock);
  AddField(d);
  return d.Value();
}

}  // namespace replay
