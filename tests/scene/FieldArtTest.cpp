// The art that spans the world's width costs the same past a bound whatever the screen's
// shape: the spikes at 8192 x 2048 once needed gigabytes.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "support/SceneFixture.h"

namespace {

class FieldArtTest : public test::SceneFixture {};

TEST_F(FieldArtTest, SpikesStayWithinTheirPixelBoundOnAnyShape) {
  const struct {
    int w, h;
    int maxPixelsWide;
  } shapes[] = {{540, 1080, 600}, {8192, 2048, 4096}, {2048, 8192, 4096}, {64, 256, 600}};
  for (const auto& s : shapes) {
    Build(s.w, s.h);
    const eng::GameObject* spikes = scene->Find("Spikes");
    ASSERT_NE(spikes, nullptr);
    const auto* sr = spikes->GetComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(sr != nullptr && sr->sprite != nullptr);
    EXPECT_LE(sr->sprite->width, s.maxPixelsWide) << s.w << "x" << s.h;
    // Still as wide as the view, however coarse.
    EXPECT_GE(sr->sprite->size.x, 2 * scene->MainCamera().HalfWidth()) << s.w << "x" << s.h;
  }
}

}  // namespace
