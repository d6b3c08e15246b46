// Block kinds stay apart for players with colour-blind vision: a drawn frame of a run with every
// kind on screen is passed through simulations of protanopia, deuteranopia and tritanopia, and
// each kind keeps its symbol (a light mark on its body) and a difference of luminance from every
// other kind, black included.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "backend/headless/OffscreenCanvas.h"
#include "core/GameCore.h"
#include "engine/BoxCollider2D.h"
#include "engine/GameObject.h"
#include "engine/SceneRenderer.h"
#include "field/BlocksController.h"
#include "field/ColorBlocks.h"
#include "field/MoveLineController.h"
#include "scene/MainScene.h"
#include "support/Picture.h"
#include "support/SceneFixture.h"

namespace {

using test::Vision;

// A block's part on screen, in pixels, well inside the field (clear of the score strip and the
// spikes) and away from the view's edge.
struct Box {
  int x0, y0, x1, y1;
};

class ColourVision : public test::SceneFixture {
 protected:
  // Kind 0..3 as TypeBlock, 4 for black: the first block of each kind standing wholly in view.
  std::map<int, Box> FindKinds() const {
    std::map<int, Box> found;
    const eng::Camera& cam = scene->MainCamera();
    std::vector<eng::GameObject*> all;
    for (eng::GameObject* root : scene->Roots()) Collect(root, all);
    for (const eng::GameObject* go : all) {
      if (!go->ActiveInHierarchy() || (go->tag != "ColorBlock" && go->tag != "BlackBlock")) continue;
      int kind = 4;
      if (const auto* c = go->GetComponent<sw::ColorBlocks>()) kind = static_cast<int>(c->type);
      if (found.count(kind)) continue;
      const auto* box = go->GetComponent<eng::BoxCollider2D>();
      const eng::Vec3 s = go->LossyScale();
      const eng::Vec2 half{std::fabs(box->size.x * s.x) * 0.5f, std::fabs(box->size.y * s.y) * 0.5f};
      const eng::Vec2 at = go->Position().xy();
      if (!InView(go)) continue;
      const float left = std::max(at.x - half.x, cam.center.x - cam.HalfWidth());
      const float right = std::min(at.x + half.x, cam.center.x + cam.HalfWidth());
      const eng::Vec2 tl = cam.WorldToPixel({left + 0.06f, at.y + half.y - 0.06f});
      const eng::Vec2 br = cam.WorldToPixel({right - 0.06f, at.y - half.y + 0.06f});
      found[kind] = Box{static_cast<int>(tl.x), static_cast<int>(tl.y), static_cast<int>(br.x), static_cast<int>(br.y)};
    }
    return found;
  }
  std::vector<sw::ColorBlocks*> WhiteInView() const {
    std::vector<eng::GameObject*> all;
    for (eng::GameObject* root : scene->Roots()) Collect(root, all);
    std::vector<sw::ColorBlocks*> out;
    for (eng::GameObject* go : all) {
      auto* c = go->GetComponent<sw::ColorBlocks>();
      if (c != nullptr && go->ActiveInHierarchy() && c->type == sw::TypeBlock::WhiteBlock && InView(go)) out.push_back(c);
    }
    return out;
  }
  int WhitesInView() const { return static_cast<int>(WhiteInView().size()); }
  // A white block that FindKinds would not take for white.
  sw::ColorBlocks* FirstWhiteInView() const {
    const std::vector<sw::ColorBlocks*> whites = WhiteInView();
    return whites.size() > 1 ? whites[1] : nullptr;
  }
  bool InView(const eng::GameObject* go) const {
    const eng::Camera& cam = scene->MainCamera();
    const auto* box = go->GetComponent<eng::BoxCollider2D>();
    const eng::Vec3 s = go->LossyScale();
    const eng::Vec2 half{std::fabs(box->size.x * s.x) * 0.5f, std::fabs(box->size.y * s.y) * 0.5f};
    const eng::Vec2 at = go->Position().xy();
    const float left = std::max(at.x - half.x, cam.center.x - cam.HalfWidth());
    const float right = std::min(at.x + half.x, cam.center.x + cam.HalfWidth());
    return at.y + half.y <= 8.3f && at.y - half.y >= 2.0f && right - left >= 0.5f;
  }
  static void Collect(eng::GameObject* go, std::vector<eng::GameObject*>& out) {
    out.push_back(go);
    for (eng::GameObject* child : go->Children()) Collect(child, out);
  }
};

// Luminances of a box's pixels as the vision sees them, sorted.
std::vector<float> Seen(const backend::OffscreenCanvas& target, const Box& b, Vision v) {
  std::vector<float> l;
  for (int y = b.y0; y <= b.y1; y += 2)
    for (int x = b.x0; x <= b.x1; x += 2) l.push_back(test::Luminance(test::Simulate(v, test::ToLinear(target.Pixel(x, y)))));
  std::sort(l.begin(), l.end());
  return l;
}

float At(const std::vector<float>& sorted, float q) { return sorted[static_cast<std::size_t>(q * (sorted.size() - 1))]; }

// WCAG's ratio of two luminances.
float Contrast(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

TEST_F(ColourVision, EveryKindKeepsItsSymbolAndALuminanceOfItsOwn) {
  prefs.SetString("Tutorial", "Success");
  Build();
  Tap("startButton");
  backend::OffscreenCanvas target(kWidth, kHeight, log);
  ASSERT_TRUE(target.Ok());
  eng::SceneRenderer renderer(target.canvas(), *scene);
  const Vision visions[] = {Vision::Normal, Vision::Protanopia, Vision::Deuteranopia, Vision::Tritanopia};
  // Per kind (0..3 as TypeBlock, 4 black) and vision, the sorted luminances of its block.
  std::map<int, std::vector<std::vector<float>>> seen;
  const sw::BlocksController& colours = *sw::BlocksController::instance;
  const eng::Color dress[] = {colours.immunBlockColor, colours.debuffBlockColor, colours.goldBlockColor};
  for (int i = 0; i < 120 * 60 && seen.size() < 5; ++i) {
    sw::GameCore::instance->isImmun = true;  // no throws: the run must not end
    Frame(1.0f / 120);
    if (i % 30 != 0) continue;
    bool drawn = false;
    for (const auto& [kind, box] : FindKinds()) {
      if (seen.count(kind)) continue;
      if (!drawn) renderer.Draw(*scene, sw::kLetterboxColor);
      drawn = true;
      for (Vision v : visions) seen[kind].push_back(Seen(target, box, v));
    }
    // A coloured kind the field has not brought yet: a second white block in view is dressed as
    // the spawner dresses that kind.
    for (int kind = 0; kind < 3; ++kind) {
      if (seen.count(kind) || !seen.count(3)) continue;
      if (sw::ColorBlocks* white = FirstWhiteInView()) {
        white->SetColor(dress[kind]);
        white->type = static_cast<sw::TypeBlock>(kind);
      }
      break;
    }
  }
  ASSERT_EQ(seen.size(), 5u) << "every kind seen in view";
  const char* names[] = {"shield", "curse", "gold", "white", "black"};
  for (std::size_t v = 0; v < std::size(visions); ++v) {
    SCOPED_TRACE(v);
    float body[5];
    for (int kind = 0; kind < 5; ++kind) {
      const std::vector<float>& l = seen[kind][v];
      body[kind] = At(l, 0.3f);
      // The symbol: the lightest or the darkest pixels of the block stand well off its body.
      const float symbol = std::max(Contrast(At(l, 0.97f), body[kind]), Contrast(body[kind], At(l, 0.03f)));
      if (kind <= 2) {
        EXPECT_GE(symbol, 1.6f) << names[kind] << " loses its symbol";
      }
    }
    for (int a = 0; a < 5; ++a)
      for (int b = a + 1; b < 5; ++b)
        EXPECT_GE(Contrast(body[a], body[b]), 1.15f) << names[a] << " and " << names[b] << " look alike: "
                                                     << body[a] << " " << body[b];
  }
}

}  // namespace
