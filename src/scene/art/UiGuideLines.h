#pragma once
// Development drawing for SearchCoordTest: two black axes and a red line to its marker,
// shown for the first 100 s of the scene.
#include "engine/Renderer.h"

namespace sw {

class SearchCoordTest;

class UiGuideLines : public eng::Renderer {
 public:
  const SearchCoordTest* probe = nullptr;
  void Draw(eng::Painter& painter) override;
};

}  // namespace sw
