#pragma once
// The kind of a coloured block. ColorBlocks and SpawnBlockController both name it as their
// own TypeBlock; one definition keeps the two identical.

namespace sw {

enum class TypeBlock : int { ImmunBlock = 0, DebuffBlock = 1, GoldBlock = 2, WhiteBlock = 3 };

}  // namespace sw
