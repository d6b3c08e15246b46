#pragma once
// Every draw layer of the scene in one list, from the bottom up: renderers draw by
// sortingOrder, and those of equal order in creation order. UI starts at kUiOrder; an image
// defaults to kUiOrder and a text label to kUiOrder + 10 (the engine's defaults).
#include "engine/Renderer.h"

namespace sw::layer {

constexpr int kUi = eng::Renderer::kUiOrder;

// The backdrop, behind the field.
constexpr int kSky = -100;
constexpr int kBackdropStars = -90;
constexpr int kBackdropLayers = -85;
constexpr int kBackdropClouds = -80;

// The field.
constexpr int kRails = 2;
constexpr int kBlockGlow = 4;
constexpr int kBlockBody = 5;
constexpr int kBlockPiece = 6;
constexpr int kBlockMark = 7;
constexpr int kSpikes = 8;
constexpr int kNinja = 20;
constexpr int kTrail = 24;
constexpr int kStar = 25;
constexpr int kChip = 26;  // over the blocks and stars, under the in-run display
constexpr int kShieldBubble = 30;
constexpr int kDebuffParticles = 31;
constexpr int kDebuffCloud = 32;

// The in-run display sits under the mask, so the closed menu hides it; the menu sits over it.
constexpr int kThrowButtons = kUi - 5;
constexpr int kEdgeFlash = kUi - 1;  // a lost life's red rim: over the field, under the display
constexpr int kHud = kUi;
constexpr int kHeartShield = kUi + 5;
constexpr int kHeartFlash = kUi + 9;  // over the hearts
constexpr int kPauseButton = kUi + 12;  // in the run's top strip, over the display's labels
constexpr int kCoinFly = kUi + 15;
constexpr int kPopup = kUi + 20;
constexpr int kMask = kUi + 40;
constexpr int kHeldScore = kMask + 10;  // over the closing mask, under the menu
constexpr int kMenu = kUi + 100;
constexpr int kMenuButton = kMenu + 5;
constexpr int kMenuText = kMenu + 10;
// The development guide lines (--dev only) and the collection's cells share kUi + 210, as they
// always have: not by design, but harmless, since the collection is built after the menu and
// so covers the lines whenever it is open.
constexpr int kGuideLines = kUi + 210;

// The collection, over the start menu; its overlay covers the page, the tab shield the tabs.
constexpr int kCollection = kUi + 200;
constexpr int kCollectionCell = kCollection + 10;
constexpr int kCollectionChest = kCollection + 20;
constexpr int kCollectionOverlay = kCollection + 40;
constexpr int kCollectionBar = kCollection + 50;
constexpr int kCollectionShield = kCollection + 60;

// The settings screen, over the start menu and the collection (it opens from the menu only).
constexpr int kSettings = kUi + 350;

// The pause card is over everything the game draws, the collection included; the services
// screens over that; the debug overlay's place is the one in between.
constexpr int kPause = kUi + 400;
constexpr int kDebugOverlay = kUi + 900;
constexpr int kServices = kUi + 5000;

}  // namespace sw::layer
