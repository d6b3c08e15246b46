/*
 * Feeds the block spawner scripted random numbers and checks the columns it builds from them,
 * block by block from the top. A test prepares the scene, builds two segments of two columns each,
 * queues draws and then refills one segment with the other given as the one below it. Draws for a
 * first fill must be queued before Build, which uses them up; draws for a refill are queued after
 * BuildForRefill, which fills nothing. One long test uses seeded random numbers instead and checks
 * rules that must hold whatever is drawn.
 */
#include <vector>

#include "field/FieldFixture.h"

namespace test {
namespace {

using sw::TypeBlock;

// Height of one slot when a segment 10 units high is cut into 7, about 1.4286. Adjoining black
// slots merge into one block, so block heights are whole multiples of this.
constexpr float kS7 = 10.0f / 7.0f;

// Draws of one refill column slot by slot: r1, r2, r3 (and a v draw where one is due).
struct Draws {
  std::vector<int> values;
  // A refill takes three numbers even for a slot that turns out black, so each slot must queue all
  // three or the following slots read the wrong ones. In these tests r1 decides whether the slot
  // is coloured, r2 asks for gold and r3 for a rare block.
  Draws& Slot(int r1, int r2 = 0, int r3 = 0) {
    values.insert(values.end(), {r1, r2, r3});
    return *this;
  }
  // Must directly follow the Slot it belongs to, since v is drawn right after that slot's r3.
  Draws& V(int v) {
    values.push_back(v);
    return *this;
  }
  Draws& Blacks(int n) {
    for (int i = 0; i < n; ++i) Slot(0);
    return *this;
  }
};

class SpawnRulesTest : public FieldTest {
 protected:
  // Appends to the script, so the left column's draws must be queued before the right column's,
  // the order in which a refill takes them.
  void Queue(const Draws& d) {
    for (int v : d.values) random->script.PushInt(v);
  }
  // Line 1 gets a single top block per column, as the refill's check target.
  void BuildForRefill(bool leftBelowColoured = false) {
    // Segment 0 is centred at 15 and segment 1 at 5, so with a height of 10 they meet at y = 10,
    // the seam where the refill looks at the block below.
    Build({.fill = false, .line0Y = 15, .line1Y = 5});
    PlaceTop(1, 0, leftBelowColoured);
    PlaceTop(1, 1, false);
  }
  TypeBlock TopType(int line, int j) { return Coloured(column[line][j]->Child(0))->type; }
};

TEST_F(SpawnRulesTest, FirstFillOfAColumnFollowsTheDraws) {
  Prepare();
  // A first fill takes one number per slot, unlike a refill. 80 and 90 are coloured; 20, 30 and 40
  // form one black run of three slots, with its centre at the middle one, -2.8571.
  random->script.PushInts({50, 80, 10, 90, 20, 30, 40});
  Build({.line0Y = 0, .line1Y = -10});
  const struct {
    bool black;
    float y, height;
  } expected[] = {{true, 4.2857f, kS7}, {false, 2.8571f, kS7}, {true, 1.4286f, kS7}, {false, 0, kS7},
                  {true, -2.8571f, 3 * kS7}};
  const std::vector<Slot> got = Layout(column[0][0]);
  ASSERT_EQ(got.size(), std::size(expected));
  for (std::size_t k = 0; k < got.size(); ++k) {
    EXPECT_EQ(got[k].black, expected[k].black) << k;
    EXPECT_NEAR(got[k].y, expected[k].y, 1e-3f) << k;
    EXPECT_NEAR(got[k].height, expected[k].height, 1e-4f) << k;
  }
  EXPECT_EQ(TypeBlock::WhiteBlock, Coloured(column[0][0]->Child(1))->type);
}

TEST_F(SpawnRulesTest, ColouredNeedsADrawAboveSeventyAndBlackAbove) {
  // The blacks list merged blocks, not slots: seven black slots give a single true.
  const struct {
    std::vector<int> draws;
    std::vector<bool> blacks;
  } cases[] = {
      {{100, 100, 0, 0, 0, 0, 0}, {true, false, true}},  // top slot is black whatever the draw
      {{0, 70, 0, 0, 0, 0, 0}, {true}},                   // 70 is black
      {{0, 71, 0, 0, 0, 0, 0}, {true, false, true}},      // 71 may be coloured
      {{0, 0, 0, 0, 0, 0, 100}, {true, false}},           // the bottom slot may be white
  };
  for (const auto& c : cases) {
    Prepare();
    for (int v : c.draws) random->script.PushInt(v);
    Build({.line0Y = 0, .line1Y = -10});
    std::vector<bool> blacks;
    for (const Slot& s : Layout(column[0][0])) blacks.push_back(s.black);
    EXPECT_EQ(blacks, c.blacks) << "first draw " << c.draws[0] << ", second " << c.draws[1];
    ExpectSoundColumn(column[0][0]);
  }
}

TEST_F(SpawnRulesTest, RefillMayStartWithAColouredBlock) {
  Prepare();
  BuildForRefill();
  // A refill, unlike a first fill, may put colour in the top slot. 71 makes that slot coloured and
  // the six black ones merge, which leaves two blocks.
  Queue(Draws().Slot(71).Blacks(6));
  spawner->SpawnBlocksWithCheckCollisionNew(0, 1);
  const std::vector<Slot> got = Layout(column[0][0]);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_FALSE(got[0].black);
  // The segment's top edge is at 15 + 5 = 20, and a block's position is its centre, half a slot
  // lower.
  EXPECT_NEAR(got[0].y, 20 - kS7 / 2, 1e-3f);
  EXPECT_NEAR(got[1].height, 6 * kS7, 1e-4f);
}

TEST_F(SpawnRulesTest, SeamSlotIsBlackOnlyAboveAColouredBlock) {
  const struct {
    bool belowColoured;
    std::vector<bool> blacks;
    float bottomHeight;
  } cases[] = {
      {true, {true}, 7 * kS7},               // bottom slot joins the run above it
      {false, {true, false}, kS7},           // ordinary rules: the coloured draw stands
  };
  for (const auto& c : cases) {
    Prepare();
    BuildForRefill(c.belowColoured);
    // The seventh slot is the one touching the segment below. Its draw of 100 would normally make
    // it coloured, so only the block beneath can turn it black.
    Queue(Draws().Blacks(6).Slot(100));
    spawner->SpawnBlocksWithCheckCollisionNew(0, 1);
    std::vector<bool> blacks;
    for (const Slot& s : Layout(column[0][0])) blacks.push_back(s.black);
    EXPECT_EQ(blacks, c.blacks) << "below coloured: " << c.belowColoured;
    EXPECT_NEAR(Layout(column[0][0]).back().height, c.bottomHeight, 1e-4f);
    ExpectSoundColumn(column[0][0]);
  }
}

TEST_F(SpawnRulesTest, SeededRefillsKeepEveryColumnSoundAtEverySlotCount) {
  for (int count = 7; count <= 13; ++count) {
    // A different but repeatable seed for each slot count, such as 7 * 7919 = 55433 for 7.
    Prepare(static_cast<unsigned>(count) * 7919u);
    Build();
    SetRun(true);
    while (spawner->countBlock < count) spawner->IncreaseCountBlock();
    float y[2] = {15, 5};
    for (int refill = 0; refill < 80; ++refill) {
      const int id = (refill % 2 == 0) ? 1 : 0;  // the lower segment is lifted, as on the conveyor
      const int below = 1 - id;
      // The lifted segment lands one segment height above the other: segment 1 goes from 5 to 25,
      // then segment 0 from 15 to 35, and so on.
      y[id] = y[below] + 10;
      conveyor->moveLine[id]->SetPosition({0, y[id], 0});
      spawner->SpawnBlocksWithCheckCollisionNew(id, below);
      // Counted over both columns of the segment, while gold is counted for each column on its
      // own.
      int rare = 0;
      for (int j = 0; j < 2; ++j) {
        ExpectSoundColumn(column[id][j]);
        // Children run from top to bottom, so the last block of the new segment and the first of
        // the lower one meet at the seam.
        const bool bottomColoured = !IsBlack(column[id][j]->Children().back());
        const bool belowColoured = !IsBlack(column[below][j]->Child(0));
        EXPECT_FALSE(bottomColoured && belowColoured) << "seam, count " << count << " refill " << refill;
        int gold = 0;
        for (const eng::GameObject* b : column[id][j]->Children()) {
          if (IsBlack(b)) continue;
          gold += Coloured(b)->type == TypeBlock::GoldBlock;
          rare += Coloured(b)->type == TypeBlock::ImmunBlock || Coloured(b)->type == TypeBlock::DebuffBlock;
        }
        EXPECT_LE(gold, 1);
      }
      EXPECT_LE(rare, 1);
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_EQ(scene->Find("SpawnBlockController"), spawner->gameObject());
    // The scene goes first, because the spawner living in it draws from random.
    scene.reset();
    random.reset();
  }
}

TEST_F(SpawnRulesTest, ImmunityAndDebuffAreRationedAndAlternate) {
  Prepare();
  BuildForRefill();
  SetRun(true);
  // The top slot asks for a rare block every time; v is drawn only when one is allowed.
  const struct {
    int v;  // -1: no rare block allowed in this refill
    TypeBlock expected;
    int vLo, vHi;
  } refills[] = {
      {-1, TypeBlock::WhiteBlock, 0, 0},    // 2 -> 1
      {-1, TypeBlock::WhiteBlock, 0, 0},    // 1 -> 0, allowed again from the next refill
      {50, TypeBlock::DebuffBlock, 0, 101},  // none placed yet: 0 to 100
      {-1, TypeBlock::WhiteBlock, 0, 0},
      {-1, TypeBlock::WhiteBlock, 0, 0},
      {51, TypeBlock::ImmunBlock, 40, 101},  // after a debuff: 40 to 100
      {-1, TypeBlock::WhiteBlock, 0, 0},
      {-1, TypeBlock::WhiteBlock, 0, 0},
      {50, TypeBlock::DebuffBlock, 0, 61},   // after an immunity block: 0 to 60
  };
  for (std::size_t i = 0; i < std::size(refills); ++i) {
    Draws left;
    // Coloured, not gold, and asking for a rare block.
    left.Slot(100, 0, 100);
    // Queued only when the spawner will draw it. A spare number would be read as the next slot's
    // r1 and shift everything after it.
    if (refills[i].v >= 0) left.V(refills[i].v);
    Queue(left.Blacks(6));
    Queue(Draws().Blacks(7));
    const std::size_t before = random->intBounds.size();
    spawner->SpawnBlocksWithCheckCollisionNew(0, 1);
    EXPECT_EQ(TopType(0, 0), refills[i].expected) << "refill " << i;
    if (refills[i].v >= 0) {
      // The top slot's r1, r2 and r3 come first, so v is the fourth draw of the refill. The upper
      // bound is exclusive: 101 allows 100.
      EXPECT_EQ(random->intBounds[before + 3], std::make_pair(refills[i].vLo, refills[i].vHi)) << "refill " << i;
    }
  }
  // Nothing left over shows that the draws were counted right: 42 for each of the nine refills
  // plus three for v, 381 in all.
  EXPECT_EQ(random->script.PendingInts(), 0u);
}

TEST_F(SpawnRulesTest, GoldOncePerColumnAndNoRareBlocksOutsideARun) {
  const struct {
    bool run;
    std::vector<TypeBlock> left;  // coloured blocks of the left column, top down
    TypeBlock right;
    int countNotSpawnAfter;
  } cases[] = {
      {true, {TypeBlock::GoldBlock, TypeBlock::WhiteBlock}, TypeBlock::GoldBlock, 1},
      {false, {TypeBlock::WhiteBlock, TypeBlock::WhiteBlock}, TypeBlock::WhiteBlock, 2},
  };
  for (const auto& c : cases) {
    Prepare();
    BuildForRefill();
    spawner->isOneBlockColorSpawn = !c.run;  // outside a run even an allowed rare block stays away
    SetRun(c.run);
    // The first and third slots both ask for gold. Only the first gets it and the third falls back
    // to white.
    Queue(Draws().Slot(100, 100, 100).Slot(0).Slot(100, 100, 100).Blacks(4));
    // The right column still gets its own gold block, as the limit is per column.
    Queue(Draws().Slot(100, 100, 0).Blacks(6));
    spawner->SpawnBlocksWithCheckCollisionNew(0, 1);
    std::vector<TypeBlock> left;
    for (const eng::GameObject* b : column[0][0]->Children()) {
      if (!IsBlack(b)) left.push_back(Coloured(b)->type);
    }
    EXPECT_EQ(left, c.left) << "run " << c.run;
    EXPECT_EQ(TopType(0, 1), c.right) << "run " << c.run;
    // The wait for a rare block goes from 2 to 1 in a run and stands still outside one.
    EXPECT_EQ(spawner->countNotSpawnBlock, c.countNotSpawnAfter) << "run " << c.run;
  }
}

TEST_F(SpawnRulesTest, SlotCountRampsToThirteenAndResets) {
  Prepare();
  Build({.fill = false});
  // Six steps lead from 7 to 13; the seventh shows that the count stops there.
  for (int i = 0; i < 7; ++i) spawner->IncreaseCountBlock();
  EXPECT_EQ(spawner->countBlock, 13);
  EXPECT_FLOAT_EQ(spawner->sizeBlock, 10.0f / 13.0f);
  spawner->ResetCountBlock();
  EXPECT_EQ(spawner->countBlock, 7);
  EXPECT_EQ(spawner->sizeBlock, 1.4285715f);
}

TEST_F(SpawnRulesTest, ASlotCountChangeReachesOnlyTheSegmentFilledNext) {
  Prepare();
  Build();
  spawner->IncreaseCountBlock();
  spawner->SpawnBlocksWithCheckCollisionNew(0, 1);
  for (int line = 0; line < 2; ++line) {
    // Segment 0 was refilled after the change and has slots of 10 / 8 = 1.25, while segment 1
    // keeps its slots of 10 / 7.
    const float slot = line == 0 ? 10.0f / 8.0f : kS7;
    for (int j = 0; j < 2; ++j) {
      ExpectSoundColumn(column[line][j]);
      for (const Slot& s : Layout(column[line][j])) {
        // Merged black runs span several slots, so the height must be a whole number of slots
        // rather than exactly one.
        const float slots = s.height / slot;
        EXPECT_NEAR(slots, std::round(slots), 1e-3f) << "line " << line;
      }
    }
  }
}

}  // namespace
}  // namespace test
