/*
 * Fills the space behind the play field with a sky, four star fields, four clouds and two haze
 * patches, all children of one root. Sizes of the sky and stars follow the main camera, which must
 * therefore be set up first, while clouds and haze have fixed positions. Stars and clouds are
 * handed to one ParalaxController on the root; each haze patch carries its own mover.
 */
#include <string>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "fx/ParalaxCloudController.h"
#include "fx/ParalaxController.h"
#include "scene/DrawLayers.h"
#include "scene/SceneBuilders.h"
#include "scene/art/BackdropArt.h"

namespace sw {

namespace {


// The renderer keeps the sprite pointer it is given, so the sprite must outlive the object.
eng::GameObject* Decoration(eng::Scene& scene, const std::string& name, eng::GameObject* parent, eng::Vec2 at,
                            const eng::Sprite* sprite, int order, eng::Color color = {}) {
  eng::GameObject* go = scene.CreateObject(name, parent);
  go->SetPosition({at.x, at.y, 0});
  auto* sr = go->AddComponent<eng::SpriteRenderer>();
  sr->sprite = sprite;
  sr->color = color;
  sr->sortingOrder = order;
  return go;
}

struct CloudSpec {
  eng::Vec2 at, size;
  eng::Color tint;
};

}  // namespace

void BuildBackdrop(eng::Scene& scene, const SceneOptions& options) {
  (void)options;
  const eng::Camera& cam = scene.MainCamera();
  const float halfW = cam.HalfWidth();
  eng::GameObject* root = scene.CreateObject("Backdrop");
  // The view is two half-extents across, so 2.2 leaves a tenth of a half-extent spare on each
  // side: a half-width of 3 gives a sky 6.6 wide over a view of 6.
  Decoration(scene, "nightSky", root, cam.center, BackdropArt::NightSky(scene, halfW * 2.2f, cam.halfHeight * 2.2f),
             layer::kSky);

  auto* paralax = root->AddComponent<ParalaxController>();
  // Two pairs, each pair side by side across 2.5 half-widths either side of the centre, so a
  // pair moving together never opens a gap on screen when one of it wraps.
  const float starW = halfW * 2.5f;
  const int starCounts[4] = {60, 28, 60, 28};
  for (int i = 0; i < 4; ++i) {
    // Fields 0 and 1 sit on the left, 2 and 3 on the right, so the pairs are 0 with 2 and 1 with
    // 3, matching in star count. With a half-width of 3, starW is 7.5 and the centres are at -3.75
    // and 3.75.
    const float x = (i < 2 ? -0.5f : 0.5f) * starW;
    const eng::Sprite* field = BackdropArt::StarField(scene, starW, cam.halfHeight * 2, 101u + i, starCounts[i]);
    paralax->star.push_back(Decoration(scene, "star" + std::to_string(i), root, {x, cam.center.y}, field, layer::kBackdropStars));
  }
  const CloudSpec clouds[4] = {
      {{-1.8f, 8.9f}, {2.6f, 1.0f}, eng::Color::Rgba8(120, 100, 170, 110)},
      {{1.6f, 6.8f}, {3.2f, 1.2f}, eng::Color::Rgba8(150, 120, 190, 90)},
      {{-0.6f, 4.6f}, {2.2f, 0.9f}, eng::Color::Rgba8(110, 90, 160, 100)},
      {{2.4f, 2.4f}, {3.0f, 1.1f}, eng::Color::Rgba8(140, 110, 180, 80)},
  };
  for (int i = 0; i < 4; ++i) {
    const CloudSpec& c = clouds[i];
    // The tint goes into the picture itself; the renderer keeps its default colour, so it is not
    // applied twice.
    const eng::Sprite* sprite = BackdropArt::Cloud(scene, c.size.x, c.size.y, i, c.tint);
    paralax->cloud.push_back(Decoration(scene, "cloud" + std::to_string(i), root, c.at, sprite, layer::kBackdropClouds));
  }

  // Two faint haze layers that move themselves.
  const float layerSpeed[2] = {0.05f, 0.1f};
  for (int i = 0; i < 2; ++i) {
    const eng::Sprite* haze =
        BackdropArt::Cloud(scene, 4.5f, 1.4f, 10 + i, eng::Color::Rgba8(90, 80, 140, 35));
    // The patches land at (-1.5, 3.5) and (1.5, 7.5). They stay out of the controller's cloud list
    // because each has its own speed.
    eng::GameObject* go =
        Decoration(scene, "hazeLayer" + std::to_string(i), root, {-1.5f + 3.0f * i, 3.5f + 4.0f * i}, haze, layer::kBackdropLayers);
    go->AddComponent<ParalaxCloudController>()->speed = layerSpeed[i];
  }
}

}  // namespace sw
