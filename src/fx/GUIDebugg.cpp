#include "fx/GUIDebugg.h"

namespace sw {

GUIDebugg* GUIDebugg::instance = nullptr;

void GUIDebugg::Awake() { }
void GUIDebugg::Press() { }

}  // namespace sw
