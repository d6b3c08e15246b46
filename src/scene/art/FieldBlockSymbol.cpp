#include "scene/art/FieldBlockSymbol.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Painter.h"
#include "engine/SpriteRenderer.h"
#include "field/ColorBlocks.h"

namespace sw {

namespace {

const eng::Sprite* SymbolFor(const FieldBlockSymbol& s, TypeBlock type) {
  switch (type) {
    case TypeBlock::GoldBlock: return s.gold;
    case TypeBlock::ImmunBlock: return s.immun;
    case TypeBlock::DebuffBlock: return s.debuff;
    case TypeBlock::WhiteBlock: return nullptr;
  }
  // No default above, so that the compiler names this switch when a kind is added.
  return nullptr;
}

}  // namespace

void FieldBlockSymbol::Draw(eng::Painter& painter) {
  const auto* block = gameObject()->GetComponent<ColorBlocks>();
  if (block == nullptr) return;
  // A broken block's body is see-through; the symbol goes with it.
  if (block->spriteRenderer == nullptr || block->spriteRenderer->color.a <= 0) return;
  const eng::Sprite* sprite = SymbolFor(*this, block->type);
  if (sprite == nullptr) return;

  const eng::Vec3 pos = gameObject()->Position();
  const eng::Vec3 scale = gameObject()->LossyScale();
  const eng::Camera& cam = painter.camera();
  const float halfW = std::abs(scale.x) / 2;
  const float left = std::max(pos.x - halfW, cam.center.x - cam.HalfWidth());
  const float right = std::min(pos.x + halfW, cam.center.x + cam.HalfWidth());
  const float visible = right - left;
  if (visible <= 0) return;
  const float size = std::min({maxSize, visible * 0.85f, std::abs(scale.y) * 0.75f});
  painter.Rect({(left + right) / 2, pos.y}, {size, size}, eng::Color{}, sprite);
}

}  // namespace sw
