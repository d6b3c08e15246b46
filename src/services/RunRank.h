#pragma once
// Under the last run's score: its place on the world board, once the server has ranked it.
// Nothing with no server, and nothing for a run the server has not ranked (yet).
#include <string>

#include "engine/Component.h"

namespace eng {
class Text;
}

namespace sw {

class RunRank : public eng::Component {
 public:
  eng::Text* label = nullptr;  // "worldRank": hidden until a rank comes
  std::string format;          // "WORLD #{}"

  void Start() override;
  void Update(float dt) override;

 private:
  void Show(bool shown);
  int seen_ = 0;  // the service's count of ranked runs when the last run began
};

}  // namespace sw
