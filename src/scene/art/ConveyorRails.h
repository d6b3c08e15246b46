#pragma once
// Two faint rails behind the block columns, so the columns read as tracks the blocks ride on
// even where a column has a gap.
#include "engine/Renderer.h"

namespace sw {

class ConveyorRails : public eng::Renderer {
 public:
  ConveyorRails() { sortingOrder = kRailOrder; }
  // Behind the blocks (4 and up), in front of the backdrop.
  static constexpr int kRailOrder = 2;
  void Draw(eng::Painter& painter) override;
};

}  // namespace sw
