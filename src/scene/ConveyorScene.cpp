/*
 * Builds two conveyor segments, each an object with a left and a right column, frames them with
 * the camera and hands both to MoveLineController.
 */
#include "engine/GameObject.h"
#include "field/MoveLineController.h"
#include "scene/FieldLayout.h"
#include "scene/SceneBuilders.h"
#include "scene/art/ConveyorRails.h"

namespace sw {

namespace {

constexpr float kColumnX = FieldLayout::kColumnX;

eng::GameObject* BuildSegment(eng::Scene& scene, const char* name) {
  eng::GameObject* segment = scene.CreateObject(name);
  const char* columns[2] = {"LeftColumn", "RightColumn"};
  for (int j = 0; j < 2; ++j) {
    eng::GameObject* column = scene.CreateObject(columns[j], segment);
    // The columns mirror each other about the segment's centre: index 0 stands at x = -2.3, index
    // 1 at 2.3.
    column->SetLocalPosition({j == 0 ? -kColumnX : kColumnX, 0, 0});
  }
  return segment;
}

}  // namespace

void BuildConveyor(eng::Scene& scene, const SceneOptions& options) {
  (void)options;
  eng::Camera& camera = scene.MainCamera();
  // With half-height 5.6 around y = 5 the view runs from y = -0.6 to y = 10.6.
  camera.center = {0, 5};
  camera.halfHeight = 5.6f;

  // The rails are drawn first, behind everything the field puts into the columns.
  scene.CreateObject("ConveyorRails")->AddComponent<ConveyorRails>();
  eng::GameObject* lines[2] = {BuildSegment(scene, "Line0"), BuildSegment(scene, "Line1")};
  auto* conveyor = scene.CreateObject("MoveLineController")->AddComponent<MoveLineController>();
  conveyor->moveLine[0] = lines[0];
  conveyor->moveLine[1] = lines[1];
}

}  // namespace sw
