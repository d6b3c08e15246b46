#pragma once
// Diagnostic: logs its object's second child when the scene starts.
#include "engine/Component.h"

namespace sw {

class GetChild : public eng::Component {
 public:
  void Start() override;
};

}  // namespace sw
