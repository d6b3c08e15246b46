#include <ostream>
#include "engine/Physics2D.h"

#include "EngineFixture.h"
#include "engine/BoxCollider2D.h"

namespace {

// Three unit boxes on the x axis at x = 2, 5 and 8; the ray goes from the origin along +x.
class Raycast : public test::SceneTest {
 protected:
  eng::GameObject* box[3] = {};
  eng::BoxCollider2D* col[3] = {};
  void SetUp() override {
    const float xs[3] = {2, 5, 8};
    for (int i = 0; i < 3; ++i) {
      box[i] = scene.CreateObject("box" + std::to_string(i));
      box[i]->SetPosition({xs[i], 0, 0});
      col[i] = box[i]->AddComponent<eng::BoxCollider2D>();
    }
    scene.Begin();
  }
  eng::RaycastHit2D Cast(eng::Vec2 from = {0, 0}, eng::Vec2 dir = {1, 0}, float dist = 20) {
    return scene.Physics().Raycast(from, dir, dist);
  }
};

struct RayCase {
  const char* what;
  void (*change)(eng::GameObject** box, eng::BoxCollider2D** col);
  int expected;  // index of the box hit, -1 for none
  float distance;
};
// Short, readable test names in CTest.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.what; }


class RayHits : public Raycast, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayHits, FindsTheFirstColliderAlongTheRay) {
  const RayCase& c = GetParam();
  c.change(box, col);
  const eng::RaycastHit2D hit = Cast();
  if (c.expected < 0) {
    EXPECT_FALSE(hit) << c.what;
    return;
  }
  ASSERT_TRUE(hit) << c.what;
  EXPECT_EQ(hit.object, box[c.expected]) << c.what;
  EXPECT_EQ(hit.collider, col[c.expected]) << c.what;
  EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
  EXPECT_NEAR(hit.point.x, c.distance, 1e-3f) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RayHits,
    ::testing::Values(
        RayCase{"nearest", [](eng::GameObject**, eng::BoxCollider2D**) {}, 0, 1.5f},
        RayCase{"disabled collider", [](eng::GameObject**, eng::BoxCollider2D** c) { c[0]->SetEnabled(false); }, 1, 4.5f},
        RayCase{"inactive object", [](eng::GameObject** b, eng::BoxCollider2D**) { b[0]->SetActive(false); }, 1, 4.5f},
        RayCase{"destroyed collider", [](eng::GameObject**, eng::BoxCollider2D** c) { c[0]->Destroy(); }, 1, 4.5f},
        RayCase{"moved this frame", [](eng::GameObject** b, eng::BoxCollider2D**) { b[0]->SetPosition({9, 5, 0}); }, 1, 4.5f},
        RayCase{"moved into the ray", [](eng::GameObject** b, eng::BoxCollider2D**) {
                  b[2]->SetPosition({1, 0.4f, 0});
                }, 2, 0.5f},
        RayCase{"scaled", [](eng::GameObject** b, eng::BoxCollider2D**) { b[0]->SetLocalScale({3, 1, 1}); }, 0, 0.5f},
        RayCase{"offset", [](eng::GameObject**, eng::BoxCollider2D** c) { c[0]->offset = {0, 2}; }, 1, 4.5f},
        RayCase{"all off", [](eng::GameObject** b, eng::BoxCollider2D**) {
                  for (int i = 0; i < 3; ++i) b[i]->SetActive(false);
                }, -1, 0}));

TEST_F(Raycast, StartInsideAColliderHitsAtTheStartPoint) {
  const eng::RaycastHit2D hit = Cast({5.2f, 0.1f}, {-1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.object, box[1]);
  EXPECT_EQ(hit.distance, 0);
  EXPECT_EQ(hit.point, (eng::Vec2{5.2f, 0.1f}));
}

TEST_F(Raycast, RangeAndDirectionLimitTheRay) {
  EXPECT_FALSE(Cast({0, 0}, {1, 0}, 1.4f));
  EXPECT_FALSE(Cast({0, 0}, {-1, 0}, 20));
  EXPECT_FALSE(Cast({0, 0}, {0, 0}, 20));
  EXPECT_TRUE(Cast({0, 0}, {10, 0}, 1.6f));
}

// Colliders under a parent that moves every frame wait unsynced while no ray comes near,
// however often the parent moves; the ray that does come finds them where they stand, also
// after one was handed to another moving parent while it waited.
TEST_F(Raycast, CollidersUnderAParentMovingEveryFrameAreFoundWhereTheyStand) {
  eng::GameObject* segment = scene.CreateObject("segment");
  eng::GameObject* other = scene.CreateObject("other");
  segment->SetPosition({0, 50, 0});
  other->SetPosition({0, -50, 0});
  eng::GameObject* block[2] = {scene.CreateObject("a", segment), scene.CreateObject("b", segment)};
  block[0]->SetLocalPosition({-3, 0, 0});
  block[1]->SetLocalPosition({-6, 0, 0});
  for (eng::GameObject* b : block) b->AddComponent<eng::BoxCollider2D>();
  for (int frame = 0; frame < 10; ++frame) {
    segment->Translate({0, -5, 0});
    other->Translate({0, 5, 0});
    if (frame == 4) block[1]->SetParent(other, true);
    EXPECT_FALSE(Cast({-50, -50}, {-1, 0}, 5)) << "a query far from all of them";
  }
  const eng::RaycastHit2D a = Cast({0, 0}, {-1, 0}, 20);
  EXPECT_EQ(a.object, block[0]);
  EXPECT_NEAR(a.point.x, -2.5f, 1e-4f);
  // b rode the segment down to y 25, then the other parent up by another 25.
  const eng::RaycastHit2D b = Cast({0, 50}, {-1, 0}, 20);
  EXPECT_EQ(b.object, block[1]);
  EXPECT_NEAR(b.point.x, -5.5f, 1e-4f);
}

// Of two boxes that hold the start, the one registered first; it wins over a box the ray
// would enter first even when that one was registered before it.
TEST_F(Raycast, ABoxHoldingTheStartWinsOverOneTheRayEntersFirst) {
  eng::GameObject* wide = scene.CreateObject("wide");
  wide->SetPosition({8, 0, 0});
  wide->SetLocalScale({3, 1, 1});
  wide->AddComponent<eng::BoxCollider2D>();
  const eng::RaycastHit2D hit = Cast({8.2f, 0}, {-1, 0}, 10);
  EXPECT_EQ(hit.object, box[2]);
  EXPECT_EQ(hit.distance, 0);
  box[2]->SetActive(false);
  const eng::RaycastHit2D rest = Cast({8.2f, 0}, {-1, 0}, 10);
  EXPECT_EQ(rest.object, wide) << "box 1 lies ahead along the ray but wide holds the start";
  EXPECT_EQ(rest.distance, 0);
}

TEST_F(Raycast, ReenabledColliderIsFoundAgain) {
  box[0]->SetActive(false);
  EXPECT_EQ(Cast().object, box[1]);
  box[0]->SetActive(true);
  EXPECT_EQ(Cast().object, box[0]);
}

}  // namespace

// A query syncs only the colliders it could find; one moved while out of every query's reach
// must still be found where it now stands, and no longer where Box2D last had it.
TEST_F(Raycast, ColliderMovedOutOfAQuerysReachIsFoundWhereItNowStands) {
  EXPECT_EQ(Cast().object, box[0]);
  box[0]->SetPosition({2, 40, 0});
  box[0]->SetPosition({2, 30, 0});  // moved again while waiting
  EXPECT_FALSE(Cast({-50, -50}, {-1, 0}, 5)) << "a query far from both places";
  EXPECT_EQ(Cast().object, box[1]) << "the old place is empty";
  const eng::RaycastHit2D there = Cast({0, 30}, {1, 0}, 20);
  EXPECT_EQ(there.object, box[0]);
  EXPECT_NEAR(there.point.x, 1.5f, 1e-4f);
  box[1]->SetActive(false);
  EXPECT_EQ(Cast().object, box[2]) << "a deactivation out of reach is applied at the next query";
}
