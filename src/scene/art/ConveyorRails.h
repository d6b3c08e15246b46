#pragma once
// Two faint rails behind the block columns, so the columns read as tracks the blocks ride on
// even where a column has a gap.
#include "engine/Renderer.h"
#include "scene/DrawLayers.h"

namespace sw {

class ConveyorRails : public eng::Renderer {
 public:
  // Behind the blocks, in front of the backdrop.
  ConveyorRails() { sortingOrder = layer::kRails; }
  void Draw(eng::Painter& painter) override;
};

}  // namespace sw
