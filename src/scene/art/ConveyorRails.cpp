/*
 * Paints a translucent strip as tall as the camera's view at the x of each object in the first row
 * of the move line's transforms, then a thin lighter line on the strip's side nearer x = 0.
 * Nothing is drawn while there is no controller.
 */
#include "scene/art/ConveyorRails.h"

#include "engine/GameObject.h"
#include "engine/Painter.h"
#include "field/MoveLineController.h"

namespace sw {

namespace {

constexpr float kRailWidth = 1.2f;
constexpr float kEdgeWidth = 0.03f;
constexpr eng::Color kRailColor = eng::Color::Rgba8(10, 14, 30, 70);
constexpr eng::Color kEdgeColor = eng::Color::Rgba8(170, 190, 255, 40);

}  // namespace

void ConveyorRails::Draw(eng::Painter& painter) {
  const MoveLineController* conveyor = MoveLineController::instance;
  if (conveyor == nullptr) return;
  const eng::Camera& camera = painter.camera();
  const float height = camera.halfHeight * 2;
  for (eng::GameObject* column : conveyor->moveLineTransform[0]) {
    if (column == nullptr) continue;
    const float x = column->Position().x;
    // The y comes from the camera, not the column, so the strip fills the view however the blocks
    // move.
    painter.Rect({x, camera.center.y}, {kRailWidth, height}, kRailColor);
    // Only the inner edge shows: the outer one runs off the screen on narrow screens.
    const float inner = x < 0 ? x + kRailWidth / 2 : x - kRailWidth / 2;
    painter.Rect({inner, camera.center.y}, {kEdgeWidth, height}, kEdgeColor);
  }
}

}  // namespace sw
