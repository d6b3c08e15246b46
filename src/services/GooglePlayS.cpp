#include "services/GooglePlayS.h"

namespace sw {

GooglePlayS* GooglePlayS::instance = nullptr;

void GooglePlayS::Awake() { }
void GooglePlayS::Start() { }
void GooglePlayS::SignIn() { }

}  // namespace sw
