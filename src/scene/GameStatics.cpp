/*
 * Empties the static state of the game's classes, so that the next scene starts without pointers,
 * counts or subscriptions from the last one. Instance pointers are only dropped, not deleted; the
 * objects belong to their scene. A class that gains a static has to be added here, or its old
 * value carries over.
 */
#include "scene/GameStatics.h"

#include "core/GameCore.h"
#include "field/BlackBlock.h"
#include "field/BlocksController.h"
#include "field/ColorBlocks.h"
#include "field/MoveLineController.h"
#include "field/SpawnBlockController.h"
#include "fx/AudioController.h"
#include "fx/FXController.h"
#include "fx/GUIDebugg.h"
#include "fx/HitFeedback.h"
#include "services/ADS.h"
#include "services/GooglePlayS.h"
#include "throwing/ThrowObject.h"
#include "throwing/ThrowObjectController.h"
#include "ui/CharacterController.h"
#include "ui/LootBoxController.h"
#include "ui/MainScreenSettings.h"
#include "ui/PauseController.h"
#include "ui/SettingsController.h"
#include "ui/TailController.h"
#include "ui/UIController.h"

namespace sw {

void ClearGameStatics() {
  GameCore::instance = nullptr;
  // A plain count, so it would otherwise go on from the previous scene's value.
  GameCore::showVideoADSCount = 0;
  MoveLineController::instance = nullptr;
  SpawnBlockController::instance = nullptr;
  SpawnBlockController::whiteBlockDic.clear();
  BlocksController::instance = nullptr;
  // Static events outlive their subscribers; a handler left in one could run against objects of a
  // scene that is gone.
  ColorBlocks::OnCollideWhiteBlock.Clear();
  BlackBlock::OnCollideBlackBlock.Clear();
  ThrowObjectController::instance = nullptr;
  ThrowObjectController::throwDictionary.clear();
  ThrowObject::OnTOColide.Clear();
  FXController::instance = nullptr;
  GUIDebugg::instance = nullptr;
  HitFeedback::instance = nullptr;
  AudioController::instance = nullptr;
  UIController::instance = nullptr;
  MainScreenSettings::instance = nullptr;
  PauseController::instance = nullptr;
  SettingsController::instance = nullptr;
  LootBoxController::instance = nullptr;
  TailController::instance = nullptr;
  CharacterController::instance = nullptr;
  ADS::instance = nullptr;
  GooglePlayS::instance = nullptr;
}

}  // namespace sw
