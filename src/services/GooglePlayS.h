#pragma once
// Signs in to the games service once at start-up; the end of the attempt opens the rewarded
// video.
#include "engine/Component.h"

namespace sw {

class GooglePlayS : public eng::Component {
 public:
  static GooglePlayS* instance;
  void Awake() override;
  void Start() override;
  void SignIn();
};

}  // namespace sw
