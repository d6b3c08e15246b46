/*
 * Draws two axes through the origin and a line from there to the probe's marker, reading the probe
 * afresh at each draw.
 */
#include "scene/art/UiGuideLines.h"

#include "engine/GameObject.h"
#include "engine/Painter.h"
#include "engine/Scene.h"
#include "ui/SearchCoordTest.h"

namespace sw {

namespace {
constexpr double kShowSeconds = 100.0;
constexpr float kWidth = 0.02f;
constexpr eng::Color kBlack = eng::Color::Rgba8(0, 0, 0);
constexpr eng::Color kRed = eng::Color::Rgba8(255, 0, 0);
}  // namespace

void UiGuideLines::Draw(eng::Painter& painter) {
  if (probe == nullptr || !probe->drawLines || scene().Time() >= kShowSeconds) return;
  painter.Line({0, 5}, {0, -5}, kWidth, kBlack);
  painter.Line({-10, 0}, {10, 0}, kWidth, kBlack);
  // With no marker set, the axes still show and this line alone is left out.
  if (probe->coord != nullptr) painter.Line({0, 0}, probe->coord->Position().xy(), kWidth, kRed);
}

}  // namespace sw
