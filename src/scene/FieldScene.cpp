/*
 * Sets up the field: the palette of the block kinds, the spikes, and the two recipes from which
 * SpawnBlockController gets its colour and black blocks. BuildField makes no block itself; the
 * spawner calls a recipe with a scene and a parent. A block is a root with a collider, a game
 * component and a component for its extra drawing, and all blocks share one set of sprites.
 * DescribeField goes the other way: it reads the conveyor's columns and the spawner's counters
 * into JSON, telling blocks apart by their components.
 */
#include <cmath>

#include "engine/Animation.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "field/BlackBlock.h"
#include "field/BlocksController.h"
#include "field/ColorBlocks.h"
#include "field/MoveLineController.h"
#include "field/SpawnBlockController.h"
#include "scene/DrawLayers.h"
#include "scene/FieldLayout.h"
#include "scene/SceneBuilders.h"
#include "scene/art/FieldArt.h"
#include "scene/art/FieldBlockSymbol.h"
#include "scene/art/FieldDamageFlash.h"

namespace sw {

namespace {

constexpr float kBlockWidth = FieldLayout::kBlockWidth;
constexpr float kSpikesHeight = 1.0f;


// Borrowed pointers: the struct frees nothing, and copies of it live on in the spawner's recipes,
// so the sprites must last as long as blocks can be built.
struct FieldSprites {
  const eng::Sprite* colourBody;
  const eng::Sprite* blackBody;
  const eng::Sprite* glow;
  const eng::Sprite* coin;
  const eng::Sprite* shield;
  const eng::Sprite* skull;
};

eng::SpriteRenderer* AddSprite(eng::GameObject* go, const eng::Sprite* sprite, int order) {
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = sprite;
  sr->sortingOrder = order;
  return sr;
}

eng::GameObject* BuildColourBlock(eng::Scene& scene, eng::GameObject* parent, const FieldSprites& art) {
  eng::GameObject* root = scene.CreateObject("ColorBlock", parent);
  root->tag = "ColorBlock";
  // The pieces and the glow are children, so they are stretched by the same 1.1 in width.
  root->SetLocalScale({kBlockWidth, 1, 1});
  AddSprite(root, art.colourBody, layer::kBlockBody);
  root->AddComponent<eng::BoxCollider2D>();
  for (const char* name : {"Piece up", "Piece down"}) {
    eng::GameObject* piece = scene.CreateObject(name, root);
    AddSprite(piece, art.colourBody, layer::kBlockPiece);
    // Both halves use the whole body's sprite one layer above it, so they stay off while the block
    // is in one piece.
    piece->SetActive(false);
  }
  AddSprite(scene.CreateObject("Glow", root), art.glow, layer::kBlockGlow);
  root->AddComponent<ColorBlocks>();
  auto* mark = root->AddComponent<FieldBlockSymbol>();
  // One recipe serves all the colour kinds, so the block carries all three symbols; a white block
  // has none of its own.
  mark->gold = art.coin;
  mark->immun = art.shield;
  mark->debuff = art.skull;
  mark->sortingOrder = layer::kBlockMark;
  return root;
}

eng::GameObject* BuildBlackBlock(eng::Scene& scene, eng::GameObject* parent, const FieldSprites& art) {
  eng::GameObject* root = scene.CreateObject("BlackBlock", parent);
  root->tag = "BlackBlock";
  root->SetLocalScale({kBlockWidth, 1, 1});
  AddSprite(root, art.blackBody, layer::kBlockBody);
  root->AddComponent<eng::BoxCollider2D>();
  root->AddComponent<eng::Animation>();
  root->AddComponent<BlackBlock>();
  auto* flash = root->AddComponent<FieldDamageFlash>();
  // The flash uses the light colour body, drawn one layer above the black one, so that it shows
  // over it.
  flash->body = art.colourBody;
  flash->sortingOrder = layer::kBlockPiece;
  return root;
}

void BuildSpikes(eng::Scene& scene) {
  // The strip is 0.2 wider than the view on either side, so its ends stay out of sight.
  const float width = 2 * scene.MainCamera().HalfWidth() + 0.4f;
  constexpr float kHeight = 0.32f;
  eng::GameObject* spikes = scene.CreateObject("Spikes");
  // The tips reach just past the line at which blocks break.
  spikes->SetPosition({scene.MainCamera().center.x, kSpikesHeight - kHeight * 0.35f, 0});
  AddSprite(spikes, FieldArt::Spikes(scene, width, kHeight), layer::kSpikes);
}

const char* KindName(const eng::GameObject* block) {
  // The black component is tested first, since only colour blocks carry a type to switch on.
  if (block->GetComponent<BlackBlock>() != nullptr) return "black";
  const auto* c = block->GetComponent<ColorBlocks>();
  if (c == nullptr) return "unknown";
  switch (c->type) {
    case TypeBlock::ImmunBlock: return "ImmunBlock";
    case TypeBlock::DebuffBlock: return "DebuffBlock";
    case TypeBlock::GoldBlock: return "GoldBlock";
    case TypeBlock::WhiteBlock: return "WhiteBlock";
  }
  // No default above, so that the compiler names this switch when a kind is added.
  return "WhiteBlock";
}

nlohmann::json DescribeColumn(const eng::GameObject* column) {
  nlohmann::json blocks = nlohmann::json::array();
  // A missing column is reported as an empty array, the same as a column without blocks.
  if (column == nullptr) return blocks;
  for (const eng::GameObject* b : column->Children()) {
    // The height is the size of the world scale, so a block flipped to a negative scale still
    // reports a positive number.
    blocks.push_back({{"type", KindName(b)}, {"y", b->Position().y}, {"height", std::abs(b->LossyScale().y)}});
  }
  return blocks;
}

}  // namespace

void BuildField(eng::Scene& scene, const SceneOptions& options) {
  (void)options;
  eng::GameObject* colours = scene.CreateObject("BlocksController");
  auto* bc = colours->AddComponent<BlocksController>();
  bc->whiteBlockColor = FieldArt::kWhite;
  bc->goldBlockColor = FieldArt::kGold;
  bc->immunBlockColor = FieldArt::kImmun;
  bc->debuffBlockColor = FieldArt::kDebuff;

  const FieldSprites art{FieldArt::ColourBody(scene), FieldArt::BlackBody(scene), FieldArt::Glow(scene, 1.3f, 1.25f),
                         FieldArt::CoinSymbol(scene), FieldArt::ShieldSymbol(scene), FieldArt::SkullSymbol(scene)};
  eng::GameObject* spawnerGo = scene.CreateObject("SpawnBlockController");
  auto* spawner = spawnerGo->AddComponent<SpawnBlockController>();
  // The sprites are captured by value because the local struct is gone once BuildField returns,
  // while the spawner calls these recipes later.
  spawner->whiteBLock = [art](eng::Scene& s, eng::GameObject* parent) { return BuildColourBlock(s, parent, art); };
  spawner->blackBlock = [art](eng::Scene& s, eng::GameObject* parent) { return BuildBlackBlock(s, parent, art); };
  BuildSpikes(scene);
}

void DescribeField(eng::Scene& scene, nlohmann::json& out) {
  (void)scene;
  nlohmann::json lines = nlohmann::json::array();
  if (const MoveLineController* conveyor = MoveLineController::instance) {
    // Without a conveyor "lines" stays an empty array; a missing segment still gives an entry,
    // with y = 0, so the indices keep matching the conveyor's.
    for (int i = 0; i < 2; ++i) {
      const eng::GameObject* segment = conveyor->moveLine[i];
      lines.push_back({{"y", segment != nullptr ? segment->Position().y : 0.0f},
                       {"columns", {DescribeColumn(conveyor->moveLineTransform[i][0]),
                                    DescribeColumn(conveyor->moveLineTransform[i][1])}}});
    }
  }
  out["lines"] = lines;
  if (const SpawnBlockController* spawner = SpawnBlockController::instance) {
    out["countBlock"] = spawner->countBlock;
    out["sizeBlock"] = spawner->sizeBlock;
    out["pools"] = {{"white", spawner->whiteBLockQueue.Count()}, {"black", spawner->blackBlockQueue.Count()}};
  }
}

}  // namespace sw
