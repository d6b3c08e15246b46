#include "field/ColorBlocks.h"

namespace sw {

eng::Event<eng::GameObject*> ColorBlocks::OnCollideWhiteBlock;

void ColorBlocks::Awake() { }
void ColorBlocks::Update(float dt) { (void)dt; }
void ColorBlocks::SetColor(eng::Color color) { (void)color; }
void ColorBlocks::SpikesBreak() { }
void ColorBlocks::BreakBlock(float throwPositionY) { (void)throwPositionY; }
void ColorBlocks::RPool() { }
void ColorBlocks::BreakBlock() { }
void ColorBlocks::Split(float k) { (void)k; }
void ColorBlocks::AdditionBreakBlock() { }
void ColorBlocks::RandomValue() { }
eng::Routine ColorBlocks::PieceFly() { co_return; }
eng::Routine ColorBlocks::BreakBLockCour() { co_return; }

}  // namespace sw
