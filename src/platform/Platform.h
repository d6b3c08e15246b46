#pragma once
// The outside world as the scene sees it. The app fills it in; tests fill it with doubles.
#include "platform/AdNetwork.h"
#include "platform/AudioDevice.h"
#include "platform/FileWriter.h"
#include "platform/GamesService.h"
#include "platform/Haptics.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"
#include "platform/Replays.h"
#include "platform/ScreenCapture.h"
#include "platform/ShareSheet.h"
#include "platform/SystemInfo.h"

namespace eng {

struct Platform {
  PrefsStore* prefs = nullptr;
  // The player's settings (reduced motion, larger text, vibration): beside the save, never in
  // its record.
  PrefsStore* settings = nullptr;
  Log* log = nullptr;
  // Play: the field's blocks. Each run starts a sequence of its own (Random::BeginRun).
  Random* random = nullptr;
  // Cosmetics (sound variants, flying pieces) and the collection (chests) draw apart from
  // play, so neither moves a run's blocks; where none is given they share `random`.
  Random* cosmetics = nullptr;
  Random* collection = nullptr;
  AudioDevice* audio = nullptr;
  GamesService* games = nullptr;
  AdNetwork* ads = nullptr;
  ShareSheet* share = nullptr;
  SystemInfo* system = nullptr;
  ScreenCapture* screen = nullptr;
  Replays* replays = nullptr;  // none in a replay's own playback
  FileWriter* files = nullptr;
  Haptics* haptics = nullptr;  // none: nothing is felt

  Random* Cosmetics() const { return cosmetics != nullptr ? cosmetics : random; }
  Random* Collection() const { return collection != nullptr ? collection : random; }
};

}  // namespace eng
