#pragma once
// The four colours with which the pool paints coloured blocks.
#include "engine/SceneSingleton.h"
#include "platform/Math.h"

namespace sw {

class BlocksController : public eng::SceneSingleton<BlocksController> {
 public:
  eng::Color whiteBlockColor;
  eng::Color goldBlockColor;
  eng::Color immunBlockColor;
  eng::Color debuffBlockColor;
  void Awake() override;
};

}  // namespace sw
