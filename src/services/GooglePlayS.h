#pragma once
// Signs in to the games service once at start-up; the end of the attempt opens the rewarded
// video.
#include "engine/SceneSingleton.h"

namespace sw {

class GooglePlayS : public eng::SceneSingleton<GooglePlayS> {
 public:
  void Awake() override;
  void Start() override;
  void SignIn();
};

}  // namespace sw
