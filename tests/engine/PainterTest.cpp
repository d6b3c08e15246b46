/*
 * Runs the scene renderer, the painter and a text label against a canvas that records draw calls
 * instead of drawing them. The tests then check vertices, requested text heights and the number of
 * textures made. Recorded vertices are in pixels and are mapped back to world units through the
 * scene's main camera, so the expected values can be stated in world coordinates.
 */
#include "engine/Painter.h"

#include "EngineFixture.h"
#include "engine/Image.h"
#include "engine/SceneRenderer.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"

namespace {

// Records draw calls; textures are numbered from 1.
class RecordingCanvas : public eng::Canvas {
 public:
  // The vertices are copied because the caller's array need not outlive the call; of the indices
  // only the count is kept.
  struct Call {
    eng::TextureId tex;
    std::vector<eng::Vertex> v;
    int indices;
  };
  std::vector<Call> calls;
  int texturesMade = 0;
  int lastTextHeight = 0;

  int Width() const override { return 540; }
  int Height() const override { return 1080; }
  eng::TextureId CreateTexture(int, int, const uint32_t*) override { return ++texturesMade; }
  // Clearing drops the recorded calls. A test that draws twice counts on this to find only the
  // second frame's calls.
  void Clear(eng::Color) override { calls.clear(); }
  void DrawGeometry(eng::TextureId tex, const eng::Vertex* v, int nv, const int*, int ni) override {
    calls.push_back({tex, std::vector<eng::Vertex>(v, v + nv), ni});
  }
  eng::TextureId TextTexture(std::string_view, int pixelHeight, eng::TextSize* size) override {
    // Reports a text three times as wide as it is high, so 40 pixels of height give a width of
    // 120, whatever the string.
    lastTextHeight = pixelHeight;
    *size = {pixelHeight * 3, pixelHeight};
    return 99;
  }
  bool SavePng(const std::string&) override { return true; }
};

class Painting : public test::SceneTest {
 protected:
  RecordingCanvas canvas;
  // canvas is declared before the renderer that refers to it, so it is built first and destroyed
  // last.
  eng::SceneRenderer renderer{canvas, scene};
  eng::Sprite* sprite = nullptr;
  void SetUp() override {
    eng::Sprite s;
    // Four pixels, but a world size of 2 by 1: the size drawn comes from the size field and not
    // from the pixel counts.
    s.width = s.height = 2;
    s.pixels.assign(4, 0xFFFFFFFFu);
    s.size = {2, 1};
    sprite = scene.AddSprite(s);
  }
  eng::Vec2 World(const eng::Vertex& v) const { return scene.MainCamera().PixelToWorld({v.x, v.y}); }
};

TEST_F(Painting, SpriteQuadFollowsTheObjectAndMirrorsWithIt) {
  eng::GameObject* o = scene.CreateObject("o");
  o->SetPosition({1, 5, 0});
  o->SetLocalEulerAngles({0, 180, 0});
  o->AddComponent<eng::SpriteRenderer>()->sprite = sprite;
  scene.Begin();
  renderer.Draw(scene, {});
  ASSERT_EQ(canvas.calls.size(), 1u);
  // The sprite spans 2 by 1 around (1, 5). Its bottom-left corner lies at (-1, -0.5) from the
  // centre, the half turn about y makes that (1, -0.5), and so it lands on (2, 4.5).
  const auto& v = canvas.calls[0].v;
  ASSERT_EQ(v.size(), 4u);
  // The local bottom-left corner (u = 0) lands on the world right.
  EXPECT_NEAR(World(v[0]).x, 2, 1e-3f);
  EXPECT_NEAR(World(v[0]).y, 4.5f, 1e-3f);
  EXPECT_EQ(v[0].u, 0);
  EXPECT_EQ(v[0].v, 1);
  // A second frame must reuse the sprite's texture, not create another.
  renderer.Draw(scene, {});
  EXPECT_EQ(canvas.texturesMade, 1);
}

TEST_F(Painting, FillAmountDrawsOnlyTheFilledPart) {
  eng::GameObject* o = scene.CreateObject("o");
  o->SetPosition({0, 5, 0});
  auto* img = o->AddComponent<eng::Image>();
  img->size = {4, 2};
  // The image spans x from -2 to 2, and a quarter of its width of 4 is 1, so the filled part ends
  // at -1.
  img->fillAmount = 0.25f;
  scene.Begin();
  renderer.Draw(scene, {});
  ASSERT_EQ(canvas.calls.size(), 1u);
  float minX = 1e9f, maxX = -1e9f;
  for (const auto& v : canvas.calls[0].v) {
    minX = std::min(minX, World(v).x);
    maxX = std::max(maxX, World(v).x);
  }
  EXPECT_NEAR(minX, -2, 1e-3f);
  EXPECT_NEAR(maxX, -1, 1e-3f);

  img->fill = eng::Image::Fill::Radial;
  renderer.Draw(scene, {});
  ASSERT_EQ(canvas.calls.size(), 1u);
  // A quarter pie from 12 o'clock: centre, top middle, top-right corner, right middle.
  EXPECT_EQ(canvas.calls[0].v.size(), 4u);
  EXPECT_NEAR(World(canvas.calls[0].v.back()).x, 2, 1e-3f);
  EXPECT_NEAR(World(canvas.calls[0].v.back()).y, 5, 1e-3f);
}

TEST_F(Painting, TextIsRenderedAtItsHeightInScreenPixels) {
  eng::Painter painter(canvas, scene.MainCamera());
  const float upp = scene.MainCamera().UnitsPerPixel();
  // The height is given in world units. Multiplying by the units per pixel makes it exactly 40
  // pixels on this camera.
  painter.Text("hi", {0, 5}, 40 * upp, {1, 1, 1, 1});
  EXPECT_EQ(canvas.lastTextHeight, 40);
  // The last argument limits the width: the canvas reports 120 pixels for this text, and the quad
  // must come out 60 wide.
  painter.Text("hi", {0, 5}, 40 * upp, {1, 1, 1, 1}, 60 * upp);
  ASSERT_EQ(canvas.calls.size(), 2u);
  const auto& v = canvas.calls[1].v;
  EXPECT_NEAR(v[1].x - v[0].x, 60, 1e-2f);
}

// A label prepared ahead asks for the very texture its drawing asks for, and draws nothing.
TEST_F(Painting, APreparedLabelAsksForTheTextureItsDrawingWants) {
  auto* label = scene.CreateObject("label")->AddComponent<eng::Text>();
  label->text = "PLAY";
  label->fontSize = 36;
  label->color = {1, 1, 1, 1};
  // The object's scale counts towards the text height: 36 * 1.5 = 54.
  label->gameObject()->SetLocalScale({1.5f, 1.5f, 1});
  eng::Painter painter(canvas, scene.MainCamera());
  label->Prepare(painter);
  EXPECT_EQ(canvas.lastTextHeight, 54);
  EXPECT_TRUE(canvas.calls.empty());
  // Reset so that the next check sees the height Draw asks for and not the one left by Prepare.
  canvas.lastTextHeight = 0;
  label->Draw(painter);
  EXPECT_EQ(canvas.lastTextHeight, 54);
}

TEST_F(Painting, CameraMapsScreenCornersToTheView) {
  const eng::Camera& cam = scene.MainCamera();
  // Screen points count from the bottom left, while the pixels below count from the top left. The
  // z passed in is ignored, and the world point lies at z 0.
  const eng::Vec3 bl = cam.ScreenToWorldPoint({0, 0, 7});
  EXPECT_NEAR(bl.x, -cam.HalfWidth(), 1e-4f);
  EXPECT_NEAR(bl.y, cam.center.y - cam.halfHeight, 1e-4f);
  EXPECT_EQ(bl.z, 0);
  const eng::Vec2 topLeft = cam.WorldToPixel({-cam.HalfWidth(), cam.center.y + cam.halfHeight});
  EXPECT_NEAR(topLeft.x, 0, 1e-3f);
  EXPECT_NEAR(topLeft.y, 0, 1e-3f);
  const eng::Vec2 back = cam.PixelToWorld(cam.WorldToPixel({1.25f, 3.5f}));
  EXPECT_NEAR(back.x, 1.25f, 1e-4f);
  EXPECT_NEAR(back.y, 3.5f, 1e-4f);
}

}  // namespace
