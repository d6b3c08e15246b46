#pragma once
// The outside world as the scene sees it. The app fills it in; tests fill it with doubles.
#include "platform/AdNetwork.h"
#include "platform/AudioDevice.h"
#include "platform/FileWriter.h"
#include "platform/GamesService.h"
#include "platform/Log.h"
#include "platform/PrefsStore.h"
#include "platform/Random.h"
#include "platform/ScreenCapture.h"
#include "platform/ShareSheet.h"
#include "platform/SystemInfo.h"

namespace eng {

struct Platform {
  PrefsStore* prefs = nullptr;
  Log* log = nullptr;
  Random* random = nullptr;
  AudioDevice* audio = nullptr;
  GamesService* games = nullptr;
  AdNetwork* ads = nullptr;
  ShareSheet* share = nullptr;
  SystemInfo* system = nullptr;
  ScreenCapture* screen = nullptr;
  FileWriter* files = nullptr;
};

}  // namespace eng
