#include "services/GooglePlayS.h"

#include "engine/Scene.h"
#include "services/ADS.h"

namespace sw {

void GooglePlayS::Awake() { Register(Second::TakesOver); }

void GooglePlayS::Start() {
  if (eng::GamesService* games = scene().platform().games) games->Activate();
  SignIn();
}

void GooglePlayS::SignIn() {
  eng::GamesService* games = scene().platform().games;
  if (games == nullptr) return;
  // Signed in or not, the end of the attempt opens the rewarded video.
  games->Authenticate([](bool) {
    if (ADS::instance == nullptr) return;
    ADS::instance->CheckVideoTimer();
    ADS::instance->videoAdsBool = true;
  });
}

}  // namespace sw
