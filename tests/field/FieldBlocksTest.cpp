#include "engine/Animation.h"
#include "engine/BoxCollider2D.h"
#include "engine/SpriteRenderer.h"
#include "field/BlackBlock.h"
#include "field/BlocksController.h"
#include "field/FieldFixture.h"

namespace test {
namespace {

// Height of one block when seven share a column ten units high, about 1.43.
constexpr float kS7 = 10.0f / 7.0f;

class FieldBlocksTest : public FieldTest {
 protected:
  void SetUp() override {
    Build({.fill = false, .whiteCount = 2});
    // Has to follow Build, which sets this pointer itself.
    sw::GameCore::instance = nullptr;  // no run: the spikes take nothing, and nothing breaks on a null core
  }
  // A white block in line 0's left column with its centre at world height y.
  sw::ColorBlocks* Lend(float y) {
    eng::GameObject* go = spawner->GetWhiteBlock();
    spawner->RankingBlock(go, column[0][0], {-kColumnX, y, 0});
    return Coloured(go);
  }
  static float PieceScaleY(const eng::GameObject* piece) { return piece->LocalScale().y; }
};

TEST_F(FieldBlocksTest, SplitAtAHeightSharesTheBlockBetweenThePieces) {
  const struct {
    const char* where;
    float k;  // share above the hit
  } cases[] = {{"middle", 0.5f}, {"top edge", 0.0f}, {"bottom edge", 1.0f}, {"upper third", 1.0f / 3}};
  for (const auto& c : cases) {
    sw::ColorBlocks* block = Lend(12);
    // The hit is measured down from the top edge. For a third, the top is 12.714 and the hit
    // 12.238. In the block's own units, from -0.5 to 0.5, the upper piece then has scale 1/3 and
    // centre 0.333, the lower one 2/3 and -0.167.
    block->BreakBlock(12 + kS7 / 2 - c.k * kS7);
    const eng::GameObject* up = block->pieceBlock1();
    const eng::GameObject* down = block->pieceBlock2();
    EXPECT_NEAR(PieceScaleY(up), c.k, 1e-5f) << c.where;
    EXPECT_NEAR(PieceScaleY(down), 1 - c.k, 1e-5f) << c.where;
    EXPECT_NEAR(up->LocalPosition().y, 0.5f - c.k / 2, 1e-5f) << c.where;
    EXPECT_NEAR(down->LocalPosition().y, -c.k / 2, 1e-5f) << c.where;
    EXPECT_TRUE(up->ActiveSelf() && down->ActiveSelf()) << c.where;
    EXPECT_FALSE(block->BoxCollider()->Enabled()) << c.where;
    EXPECT_EQ(block->spriteRenderer->color.a, 0.0f) << c.where;
    EXPECT_EQ(block->glowTextureSR->color.a, 0.0f) << c.where;
    EXPECT_EQ(block->pieceBlock1SR->color, sw::BlocksController::instance->whiteBlockColor) << c.where;
    // Returns the block before the next case; the pool has only two white ones for four cases.
    Clear(0);
  }
}

TEST_F(FieldBlocksTest, PiecesDriftTheWayTheStarFlewThenTheBlockGoesBack) {
  const struct {
    int scale;
    float lo, hi;
    float a, b;
  } cases[] = {{1, 0.8f, 1.2f, 1.0f, 1.1f}, {-1, -1.2f, -0.8f, -0.9f, -1.2f}};
  for (const auto& c : cases) {
    sw::ColorBlocks* block = Lend(12);
    // Drops the bounds of earlier draws, so that the count of two below covers this break alone.
    // The first draw steers the upper piece and the second the lower one.
    random->floatBounds.clear();
    random->script.PushFloat(c.a);
    random->script.PushFloat(c.b);
    block->scale = c.scale;
    block->BreakBlock(12);
    EXPECT_EQ(block->scale, 0);
    ASSERT_EQ(random->floatBounds.size(), 2u);
    for (const auto& bounds : random->floatBounds) {
      EXPECT_FLOAT_EQ(bounds.first, c.lo);
      EXPECT_FLOAT_EQ(bounds.second, c.hi);
    }
    const eng::Vec3 up0 = block->pieceBlock1()->Position();
    const eng::Vec3 down0 = block->pieceBlock2()->Position();
    // Thirty frames. At twice the drawn speed, a draw of 1.1 moves the piece 1.1 * 2 * 0.25 = 0.55
    // sideways, while the pieces part by 0.5 up and 0.5 down.
    Run(0.25f);
    const eng::Vec3 up = block->pieceBlock1()->Position() - up0;
    const eng::Vec3 down = block->pieceBlock2()->Position() - down0;
    // Velocity times two, for the frames run so far.
    EXPECT_NEAR(up.x, c.a * 0.5f, 0.02f);
    EXPECT_NEAR(up.y, 0.5f, 0.01f);
    EXPECT_NEAR(down.x, c.b * 0.5f, 0.02f);
    EXPECT_NEAR(down.y, -0.5f, 0.01f);
    EXPECT_TRUE(block->isBreakBlock);
    // Seven more frames, about 0.31 s in all, by which time the block must be back in its pool
    // with its collider on and its pieces hidden.
    Run(0.06f);
    EXPECT_FALSE(block->isBreakBlock);
    EXPECT_FALSE(block->gameObject()->ActiveSelf());
    EXPECT_EQ(block->gameObject()->Parent(), spawner->poolGOWhite);
    EXPECT_TRUE(block->BoxCollider()->Enabled());
    EXPECT_FALSE(block->pieceBlock1()->ActiveSelf());
  }
}

TEST_F(FieldBlocksTest, SpikesBreakASinkingBlockIntoHalvesAtTheNextCheck) {
  sw::ColorBlocks* block = Lend(0.9f);
  // Runs 29 frames, just short of the check at about a quarter second; the two frames after it
  // carry the block past the check.
  Run(0.24f);
  EXPECT_FALSE(block->pieceBlock1()->ActiveSelf());
  Run(0.02f);
  ASSERT_TRUE(block->isBreakBlock);
  EXPECT_NEAR(PieceScaleY(block->pieceBlock1()), 0.5f, 1e-6f);
  // The halves have flown for a frame or two since the check.
  EXPECT_NEAR(block->pieceBlock1()->LocalPosition().y, 0.25f, 0.02f);
  EXPECT_NEAR(block->pieceBlock2()->LocalPosition().y, -0.25f, 0.02f);
  // A break by spikes sends the halves straight up and down, with no sideways part.
  EXPECT_EQ(block->randomVectorUp, (eng::Vec3{0, 0.8f, 0}));
  EXPECT_EQ(block->randomVectorDown, (eng::Vec3{0, -0.8f, 0}));
}

TEST_F(FieldBlocksTest, SpikesLeaveBlocksAboveTheLine) {
  sw::ColorBlocks* block = Lend(1.0f);
  // Four times as long as a block at 0.9 survives, so a height of exactly 1 counts as above the
  // line.
  Run(1.0f);
  EXPECT_FALSE(block->isBreakBlock);
  EXPECT_TRUE(block->gameObject()->ActiveSelf());
}

TEST_F(FieldBlocksTest, SpikesDoNotBreakABlockThatIsAlreadyBreaking) {
  sw::ColorBlocks* block = Lend(0.5f);
  // Splits off the upper fifth. A second break by the spikes would cut the block into halves and
  // turn the 0.2 expected below into 0.5.
  block->BreakBlock(0.5f + kS7 / 2 - 0.2f * kS7);
  Run(0.26f);
  EXPECT_NEAR(PieceScaleY(block->pieceBlock1()), 0.2f, 1e-5f);
}

TEST_F(FieldBlocksTest, ABlockTakenBackMidBreakIsBrokenBySpikesWhenLentAgain) {
  sw::ColorBlocks* first = Lend(12);
  first->BreakBlock(12);
  Clear(0);
  // The other pooled block comes out first; the one taken back mid-break comes next.
  spawner->GetWhiteBlock();
  sw::ColorBlocks* again = Lend(0.5f);
  ASSERT_EQ(again, first);
  // Spikes skip a block that is still breaking, so a breaking state carried over from the first
  // loan would leave this one whole.
  Run(0.26f);
  EXPECT_TRUE(again->pieceBlock1()->ActiveSelf());
  EXPECT_NEAR(PieceScaleY(again->pieceBlock1()), 0.5f, 1e-6f);
}

TEST_F(FieldBlocksTest, BlackBlockPlaysItsDamageClipOnEveryHitAndStays) {
  eng::GameObject* go = spawner->GetBlackBlock();
  spawner->RankingBlock(go, column[0][1], {kColumnX, 12, 0});
  auto* black = go->GetComponent<sw::BlackBlock>();
  for (int i = 0; i < 3; ++i) {
    // Hits come 12 frames apart, and each must start the clip anew for the count to reach three.
    black->PlayAmim();
    Run(0.1f);
  }
  EXPECT_EQ(black->anim->PlayCount(), 3);
  EXPECT_EQ(black->anim->CurrentClip(), "TakeDamage");
  EXPECT_EQ(go->Parent(), column[0][1]);
  EXPECT_TRUE(go->ActiveSelf());
}

}  // namespace
}  // namespace test
