#pragma once
// Development overlay: an "Equip" button that starts a 100-second debuff. Built only in
// development runs (--dev).
#include "engine/Component.h"

namespace sw {

class GUIDebugg : public eng::Component {
 public:
  static GUIDebugg* instance;
  void Awake() override;
  void Press();
};

}  // namespace sw
