#include "field/BlackBlock.h"

namespace sw {

eng::Event<eng::GameObject*> BlackBlock::OnCollideBlackBlock;

void BlackBlock::Awake() { }
void BlackBlock::RPool() { }
void BlackBlock::PlayAmim() { }

}  // namespace sw
