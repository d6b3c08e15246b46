/*
 * Exercises the white and black block pools from their creation at scene start through lending,
 * colouring, placing and returning blocks, and ends with a JSON snapshot of the field. Each test
 * calls Build first; all but the snapshot test turn the initial fill off, so every block starts in
 * its pool and the counts are known. Blocks leave through the spawner's Get calls and come back by
 * a direct return, a collision event or the clearing of a segment. Both pools work as queues, so
 * the tests check order as well as number.
 */
#include <vector>

#include "engine/BoxCollider2D.h"
#include "engine/SpriteRenderer.h"
#include "field/BlackBlock.h"
#include "field/BlocksController.h"
#include "field/FieldFixture.h"

namespace test {
namespace {

using sw::SpawnBlockController;
using sw::TypeBlock;

class BlockPoolsTest : public FieldTest {};

TEST_F(BlockPoolsTest, SetUpBuildsBothPoolsUnderOneContainer) {
  for (bool existing : {false, true}) {
    // In the second round a "[POOLS]" root is there before the spawner starts, and it has to be
    // reused: a second container would make the count 2.
    Build({.fill = false, .existingPools = existing});
    int containers = 0;
    for (const eng::GameObject* root : scene->Roots()) containers += root->Name() == "[POOLS]";
    EXPECT_EQ(containers, 1) << "existing: " << existing;
    const eng::GameObject* pools = scene->Find("[POOLS]");
    ASSERT_NE(pools, nullptr);
    for (const char* name : {"Pool: white block", "Pool: black block"}) {
      const eng::GameObject* pool = pools->FindChild(name);
      ASSERT_NE(pool, nullptr) << name;
      EXPECT_EQ(pool->ChildCount(), 50) << name;
      for (const eng::GameObject* b : pool->Children()) EXPECT_FALSE(b->ActiveSelf()) << name;
    }
    // This container is static and so shared by both rounds; 50 in the second round, not 100,
    // means nothing was left over from the first scene.
    EXPECT_EQ(SpawnBlockController::whiteBlockDic.size(), 50u);
    EXPECT_EQ(spawner->whiteBLockQueue.Count(), 50u);
    EXPECT_EQ(spawner->blackBlockQueue.Count(), 50u);
    // Ends this scene before the next Build, which would otherwise construct the new scene while
    // the old one still exists.
    scene.reset();
  }
}

TEST_F(BlockPoolsTest, BlocksComeOutInTheOrderTheyWentIn) {
  Build({.fill = false, .whiteCount = 3, .blackCount = 3});
  std::vector<eng::GameObject*> white, black;
  for (int i = 0; i < 3; ++i) {
    white.push_back(spawner->GetWhiteBlock());
    black.push_back(spawner->GetBlackBlock());
  }
  // The blocks go back in an order that differs from the lending order. With all three out, the
  // queues then hold exactly 2, 0, 1; last in, first out would hand back 1, 0, 2.
  for (int i : {2, 0, 1}) {
    sw::ColorBlocks::OnCollideWhiteBlock.Invoke(white[i]);
    sw::BlackBlock::OnCollideBlackBlock.Invoke(black[i]);
  }
  for (int i : {2, 0, 1}) {
    EXPECT_EQ(spawner->GetWhiteBlock(), white[i]);
    EXPECT_EQ(spawner->GetBlackBlock(), black[i]);
  }
}

TEST_F(BlockPoolsTest, EmptyPoolsLogAndLendNothing) {
  Build({.fill = false, .whiteCount = 1, .blackCount = 1});
  ASSERT_NE(spawner->GetWhiteBlock(), nullptr);
  ASSERT_NE(spawner->GetBlackBlock(), nullptr);
  EXPECT_EQ(spawner->GetWhiteBlock(), nullptr);
  // Coloured blocks come from the white pool too, so this call fails like the plain one and logs
  // the same message, making two white entries and one black.
  EXPECT_EQ(spawner->GetWColorBlock(TypeBlock::GoldBlock), nullptr);
  EXPECT_EQ(spawner->GetBlackBlock(), nullptr);
  EXPECT_EQ(log.errors, (std::vector<std::string>{"Нехватка white блоков в пуле", "Нехватка white блоков в пуле",
                                                   "Нехватка black блоков в пуле"}));
}

TEST_F(BlockPoolsTest, ReturningABlockTwiceQueuesItOnce) {
  Build({.fill = false, .whiteCount = 2, .blackCount = 2});
  eng::GameObject* w = spawner->GetWhiteBlock();
  eng::GameObject* b = spawner->GetBlackBlock();
  // The first return brings each count from 1 back to 2; a second entry for the same block would
  // make it 3 and let one block be lent twice.
  for (int i = 0; i < 2; ++i) {
    spawner->ReturnWhiteToPool(w);
    spawner->ReturnBlackToPool(b);
  }
  EXPECT_EQ(spawner->whiteBLockQueue.Count(), 2u);
  EXPECT_EQ(spawner->blackBlockQueue.Count(), 2u);
}

TEST_F(BlockPoolsTest, ColouredBlocksTakeTheColourAndKindAskedFor) {
  Build({.fill = false});
  const sw::BlocksController& colours = *sw::BlocksController::instance;
  const struct {
    TypeBlock kind;
    eng::Color colour;
  } cases[] = {{TypeBlock::GoldBlock, colours.goldBlockColor},
               {TypeBlock::ImmunBlock, colours.immunBlockColor},
               {TypeBlock::DebuffBlock, colours.debuffBlockColor}};
  // Raises the number of blocks per column from 7 to 8, so a block lent afterwards must have the
  // size 10 / 8 = 1.25.
  spawner->IncreaseCountBlock();
  for (const auto& c : cases) {
    sw::ColorBlocks* block = Coloured(spawner->GetWColorBlock(c.kind));
    EXPECT_EQ(block->type, c.kind);
    EXPECT_EQ(block->spriteRenderer->color, c.colour);
    EXPECT_EQ(block->glowTextureSR->color, c.colour);
    EXPECT_FLOAT_EQ(block->sizeBlock, 10.0f / 8.0f);
  }
  EXPECT_TRUE(log.errors.empty());
}

TEST_F(BlockPoolsTest, AskingForWhiteThroughTheKindedCallLogsAndKeepsTheLastLook) {
  Build({.fill = false, .whiteCount = 1});
  eng::GameObject* go = spawner->GetWColorBlock(TypeBlock::GoldBlock);
  spawner->ReturnWhiteToPool(go);
  // With a single white block in the pool this must be the one that was gold a moment ago. The
  // white kind is logged as an error here and sets neither type nor colour, so the gold look
  // stays.
  sw::ColorBlocks* block = Coloured(spawner->GetWColorBlock(TypeBlock::WhiteBlock));
  EXPECT_EQ(block->type, TypeBlock::GoldBlock);
  EXPECT_EQ(block->spriteRenderer->color, sw::BlocksController::instance->goldBlockColor);
  EXPECT_TRUE(log.HasError("Error type of block"));
}

TEST_F(BlockPoolsTest, PlacingScalesTheBlockToItsSlots) {
  Build({.fill = false});
  eng::GameObject* go = spawner->GetBlackBlock();
  const float x = go->LocalScale().x;
  // The last argument is the number of slots: three slots of 10 / 7 give a height of 30 / 7, about
  // 4.29. Width is kept and depth becomes 0. The position is in world space, so y reads 12
  // although the column stands at 15.
  spawner->RankingBlock(go, column[0][0], {-2.6f, 12, 0}, 3);
  EXPECT_EQ(go->Parent(), column[0][0]);
  EXPECT_FLOAT_EQ(go->LocalScale().x, x);
  EXPECT_NEAR(go->LocalScale().y, 30.0f / 7.0f, 1e-5f);
  EXPECT_EQ(go->LocalScale().z, 0.0f);
  EXPECT_NEAR(go->Position().y, 12, 1e-5f);
}

TEST_F(BlockPoolsTest, ClearingASegmentReturnsEveryBlockFromTheTopDown) {
  Build({.fill = false});
  const int counts[2] = {5, 4};
  std::vector<eng::GameObject*> white, black;
  for (int j = 0; j < 2; ++j) {
    const float x = column[0][j]->Position().x;
    for (int k = 0; k < counts[j]; ++k) {
      // Even places are black, so the columns of 5 and 4 take 3 + 2 black and 2 + 2 white blocks.
      // The lists fill left column first, each from the top down, which is the order expected in
      // the queues.
      const bool isBlack = k % 2 == 0;
      eng::GameObject* go = isBlack ? spawner->GetBlackBlock() : spawner->GetWhiteBlock();
      (isBlack ? black : white).push_back(go);
      spawner->RankingBlock(go, column[0][j], {x, 20 - spawner->sizeBlock * (k + 0.5f), 0});
    }
  }
  // One of them is mid-break: its collider is off until the clear switches it back on.
  Coloured(white[0])->BreakBlock(Coloured(white[0])->gameObject()->Position().y);
  Clear(0);
  for (int j = 0; j < 2; ++j) EXPECT_EQ(column[0][j]->ChildCount(), 0);
  ASSERT_EQ(spawner->whiteBLockQueue.Count(), 50u);
  ASSERT_EQ(spawner->blackBlockQueue.Count(), 50u);
  for (std::size_t i = 0; i < white.size(); ++i) {
    // Returned blocks join the tail. With 4 white blocks lent, the 46 that never left come first
    // and the returned ones sit at 46 to 49.
    EXPECT_EQ(spawner->whiteBLockQueue.At(50 - white.size() + i), white[i]);
    EXPECT_FALSE(white[i]->ActiveSelf());
  }
  for (std::size_t i = 0; i < black.size(); ++i) EXPECT_EQ(spawner->blackBlockQueue.At(50 - black.size() + i), black[i]);
  EXPECT_TRUE(Coloured(white[0])->BoxCollider()->Enabled());
  EXPECT_FALSE(Coloured(white[0])->pieceBlock1()->ActiveSelf());

  // Segment 1 holds no blocks, so clearing it must leave both counts alone.
  Clear(1);
  EXPECT_EQ(spawner->whiteBLockQueue.Count(), 50u);
  EXPECT_EQ(spawner->blackBlockQueue.Count(), 50u);
}

TEST_F(BlockPoolsTest, FieldSnapshotListsEveryColumnFromTheTop) {
  Build();
  nlohmann::json out;
  sw::DescribeField(*scene, out);
  ASSERT_EQ(out["lines"].size(), 2u);
  EXPECT_FLOAT_EQ(out["lines"][0]["y"].get<float>(), 15);
  const nlohmann::json& left = out["lines"][1]["columns"][0];
  ASSERT_EQ(left.size(), static_cast<std::size_t>(column[1][0]->ChildCount()));
  EXPECT_EQ(left[0]["type"], "black");
  EXPECT_NEAR(left[0]["y"].get<float>() + left[0]["height"].get<float>() / 2, 10, 1e-3f);
  EXPECT_EQ(out["countBlock"], 7);
  std::size_t lent = 0;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) lent += out["lines"][i]["columns"][j].size();
  }
  // A block is either in a column or in a pool, so the three numbers add up to the 50 white and 50
  // black ones made.
  EXPECT_EQ(out["pools"]["white"].get<std::size_t>() + out["pools"]["black"].get<std::size_t>() + lent, 100u);
}

}  // namespace
}  // namespace test
