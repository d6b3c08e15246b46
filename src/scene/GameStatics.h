#pragma once
// The game's statics (every controller's `instance`, the return lists and pool maps) belong
// to one scene; this puts them back to their empty state when that scene is torn down.

namespace sw {

void ClearGameStatics();

}  // namespace sw
