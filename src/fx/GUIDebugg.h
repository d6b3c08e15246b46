#pragma once
// Development overlay: an "Equip" button that starts a 100-second debuff. Built only in
// development runs (--dev).
#include "engine/SceneSingleton.h"

namespace sw {

class GUIDebugg : public eng::SceneSingleton<GUIDebugg> {
 public:
  void Awake() override;
  void Press();
};

}  // namespace sw
