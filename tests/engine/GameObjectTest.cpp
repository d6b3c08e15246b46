/*
 * Checks how local position, rotation and scale combine down a chain of parents, how world values
 * are turned back into local ones, and how activity passes down the tree. Most tests compare with
 * numbers worked out by hand. One compares the engine's world values with a plain walk up the
 * parents written here, which reads only local values and so serves as an independent reference.
 * Objects are made in the fixture's scene, and the tests work on the returned pointers.
 */
#include "engine/GameObject.h"

#include <functional>

#include "EngineFixture.h"

namespace {

using eng::Quat;
using eng::Vec3;

// The tolerance is absolute and applies to each axis on its own. The label is streamed into the
// failure text, so a failure inside a table loop names its case.
void ExpectNear(Vec3 a, Vec3 b, const char* what = "") {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

class Transform : public test::SceneTest {};

// The world field is both the expected result of the forward mapping and the input of the inverse
// one, so no case may have a zero scale axis.
struct ChainCase {
  const char* what;
  Vec3 parentPos, parentEuler, parentScale, childLocal, world;
};

TEST_F(Transform, WorldPositionGoesThroughTheParent) {
  // Scale acts first, then rotation, then the parent's position. In "scaled then rotated", (1, 0,
  // 0) becomes (2, 0, 0), the quarter turn about z makes it (0, 2, 0), and adding (1, 2, 0) gives
  // (1, 4, 0).
  const ChainCase cases[] = {
      {"translated", {1, 2, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 0}, {2, 3, 0}},
      {"scaled", {1, 2, 0}, {0, 0, 0}, {2, 3, 1}, {1, 1, 0}, {3, 5, 0}},
      {"rotated z 90", {1, 2, 0}, {0, 0, 90}, {1, 1, 1}, {1, 0, 0}, {1, 3, 0}},
      {"scaled then rotated", {1, 2, 0}, {0, 0, 90}, {2, 2, 1}, {1, 0, 0}, {1, 4, 0}},
      {"mirrored by y 180", {0, 0, 0}, {0, 180, 0}, {1, 1, 1}, {1, 2, 0}, {-1, 2, 0}},
      {"mirrored by scale", {0, 0, 0}, {0, 0, 0}, {-1, 1, 1}, {1, 2, 0}, {-1, 2, 0}},
  };
  for (const ChainCase& c : cases) {
    eng::GameObject* p = scene.CreateObject("p");
    p->SetPosition(c.parentPos);
    p->SetLocalEulerAngles(c.parentEuler);
    p->SetLocalScale(c.parentScale);
    eng::GameObject* child = scene.CreateObject("c", p);
    child->SetLocalPosition(c.childLocal);
    ExpectNear(child->Position(), c.world, c.what);
    ExpectNear(p->TransformPoint(c.childLocal), c.world, c.what);
    ExpectNear(p->InverseTransformPoint(c.world), c.childLocal, c.what);
    // SetPosition takes a world point, so it has to undo the parent's transform to find the local
    // value; reading the world position back closes that loop.
    child->SetPosition({7, 8, 0});
    ExpectNear(child->Position(), {7, 8, 0}, c.what);
  }
}

TEST_F(Transform, SetParentKeepsWorldPlacementOrLocalValues) {
  eng::GameObject* a = scene.CreateObject("a");
  a->SetPosition({1, 1, 0});
  a->SetLocalScale({2, 2, 1});
  a->SetLocalEulerAngles({0, 0, 30});
  eng::GameObject* b = scene.CreateObject("b");
  b->SetPosition({-3, 4, 0});
  b->SetLocalScale({0.5f, 4, 1});
  eng::GameObject* o = scene.CreateObject("o", a);
  // Under a this is (2, 0, 0) turned by 30 degrees plus (1, 1, 0), about (2.73, 2, 0), with world
  // scale (2, 2, 1) and a z rotation of 45 degrees.
  o->SetLocalPosition({1, 0, 0});
  o->SetLocalEulerAngles({0, 0, 15});
  const Vec3 pos = o->Position();
  const Vec3 scale = o->LossyScale();
  const Vec3 euler = o->Rotation().EulerAngles();

  // Without a second argument the world placement is kept and the local values are recomputed.
  // Here the local scale must become (4, 0.5, 1), since b scales by (0.5, 4, 1).
  o->SetParent(b);
  ExpectNear(o->Position(), pos, "position");
  ExpectNear(o->LossyScale(), scale, "scale");
  ExpectNear(o->Rotation().EulerAngles(), euler, "rotation");
  EXPECT_EQ(o->Parent(), b);
  EXPECT_EQ(a->ChildCount(), 0);
  EXPECT_EQ(b->Child(0), o);

  const Vec3 local = o->LocalPosition();
  // Passing false keeps the local values instead, so the object may jump. With no parent left,
  // local and world position are the same, hence the exact comparisons.
  o->SetParent(nullptr, false);
  EXPECT_EQ(o->LocalPosition(), local);
  EXPECT_EQ(o->Position(), local);
  // An object that loses its parent joins the end of the scene's root list, and its sibling index
  // then counts among the roots.
  EXPECT_EQ(scene.Roots().back(), o);
  EXPECT_EQ(o->SiblingIndex(), static_cast<int>(scene.Roots().size()) - 1);
}

// The walk up the parents as the transform is defined, with nothing kept between calls.
Vec3 WalkedPosition(const eng::GameObject* o) {
  // p starts out in the space of o's parent, and each pass of the loop carries it one ancestor
  // further up. The order of operations matters to the last bit, because the results are compared
  // exactly.
  Vec3 p = o->LocalPosition();
  for (const eng::GameObject* a = o->Parent(); a != nullptr; a = a->Parent()) {
    p = a->LocalPosition() + a->LocalRotation().Rotate(a->LocalScale().Scaled(p));
  }
  return p;
}

// The parent's rotation stands on the left, so the child's own rotation is applied first. The
// recursion multiplies from the root downwards, and another grouping could round differently.
Quat WalkedRotation(const eng::GameObject* o) {
  return o->Parent() != nullptr ? WalkedRotation(o->Parent()) * o->LocalRotation() : o->LocalRotation();
}

// A product per axis that leaves out the rotations between the levels.
Vec3 WalkedScale(const eng::GameObject* o) {
  return o->Parent() != nullptr ? WalkedScale(o->Parent()).Scaled(o->LocalScale()) : o->LocalScale();
}

// Every world value is read between changes, so a value kept from before a change anywhere
// up the chain would show; the kept values must equal a fresh walk bit for bit.
TEST_F(Transform, KeptWorldValuesFollowEveryChangeAbove) {
  eng::GameObject* root = scene.CreateObject("root");
  eng::GameObject* mid = scene.CreateObject("mid", root);
  eng::GameObject* leaf = scene.CreateObject("leaf", mid);
  eng::GameObject* other = scene.CreateObject("other");
  eng::GameObject* all[] = {root, mid, leaf, other};
  other->SetPosition({-2.3f, 0.7f, 0});
  other->SetLocalScale({1.5f, 0.25f, 1});
  leaf->SetLocalPosition({0.1f, 0.3f, 0});
  // The steps build on one another. Moving mid to other takes leaf along, so later changes to
  // other must reach leaf too, until mid returns to root with its local values unchanged.
  const std::function<void()> steps[] = {
      [&] { root->SetLocalPosition({1.1f, -0.35f, 0}); },
      [&] { mid->SetLocalPosition({0.7f, 2.9f, 0}); },
      [&] { root->Translate({0.013f, -0.07f, 0}); },
      [&] { mid->SetLocalEulerAngles({0, 0, 33}); },
      [&] { leaf->SetPosition({3.3f, 1.7f, 0}); },
      [&] { root->SetLocalScale({1.3f, 0.6f, 1}); },
      [&] { mid->Translate({0.25f, 0.5f, 0}); },
      [&] { root->SetEulerAngles({0, 0, -12}); },
      [&] { mid->SetParent(other); },
      [&] { other->SetLocalScale({2, 2, 1}); },
      [&] { other->Translate({0.1f, 0.1f, 0}); },
      [&] { mid->SetParent(root, false); },
      [&] { root->SetLocalEulerAngles({0, 0, 0}); },
      [&] { root->SetLocalScale({1, 1, 1}); },
      [&] { root->SetLocalPosition({-0.9f, 0.45f, 0}); },
  };
  int step = 0;
  for (const std::function<void()>& change : steps) {
    change();
    ++step;
    // All four objects are read after each step, including those the step did not touch, so a
    // change that wrongly spills over to another object shows as well.
    for (const eng::GameObject* o : all) {
      EXPECT_EQ(o->Position(), WalkedPosition(o)) << o->Name() << " after step " << step;
      EXPECT_EQ(o->Rotation(), WalkedRotation(o)) << o->Name() << " after step " << step;
      EXPECT_EQ(o->LossyScale(), WalkedScale(o)) << o->Name() << " after step " << step;
    }
  }
}

TEST_F(Transform, ZeroScaleAxisMapsToZero) {
  eng::GameObject* p = scene.CreateObject("p");
  p->SetLocalScale({0, 2, 1});
  // The scale is zero on x, so there is no inverse there and the result is 0 instead of a division
  // by zero; y gives 4 / 2 = 2.
  ExpectNear(p->InverseTransformPoint({5, 4, 0}), {0, 2, 0});
}

TEST_F(Transform, TranslateUsesOwnAxesWithoutScale) {
  eng::GameObject* o = scene.CreateObject("o");
  o->SetLocalEulerAngles({0, 0, 90});
  o->SetLocalScale({3, 3, 3});
  // After the quarter turn the object's own x axis points along world y. The move is 1 long, not
  // 3, because the scale does not stretch it.
  o->Translate({1, 0, 0});
  ExpectNear(o->Position(), {0, 1, 0});
  ExpectNear(o->Right(), {0, 1, 0});
}

TEST_F(Transform, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 180, 0}, {300, 45, 359}, {0, 0, 270}};
  for (const Vec3& e : cases) {
    const Quat q = Quat::Euler(e);
    const Quat back = Quat::Euler(q.EulerAngles());
    const float dot = q.x * back.x + q.y * back.y + q.z * back.z + q.w * back.w;
    // The rotations are compared, not the angles, since different angle triples can describe the
    // same rotation. A quaternion and its negative also turn alike, so a dot product of 1 or -1
    // counts as equal.
    EXPECT_NEAR(std::fabs(dot), 1, 1e-5f);
  }
  // Z is applied first: x turns to y, then the x turn takes y to z.
  ExpectNear(Quat::Euler({90, 0, 90}).Rotate({1, 0, 0}), {0, 0, 1});
}

TEST_F(Transform, ActivityAndLookups) {
  eng::GameObject* root = scene.CreateObject("root");
  eng::GameObject* mid = scene.CreateObject("mid", root);
  eng::GameObject* leaf = scene.CreateObject("leaf", mid);
  leaf->AddComponent<test::Probe>(&log, "leaf");
  // leaf is a grandchild, so the search must go deeper than the direct children; the next check
  // shows that it leaves out the object it starts from.
  EXPECT_EQ(root->FindChild("leaf"), leaf);
  EXPECT_EQ(root->FindChild("root"), nullptr);
  // Deactivating mid leaves leaf's own flag alone and changes only its state in the hierarchy.
  // Lookups for components skip such objects unless true is passed.
  mid->SetActive(false);
  EXPECT_TRUE(leaf->ActiveSelf());
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  EXPECT_EQ(root->GetComponentInChildren<test::Probe>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<test::Probe>(true), nullptr);
  // Moving leaf out from under the inactive mid is enough to make it active again.
  leaf->SetParent(root);
  EXPECT_TRUE(leaf->ActiveInHierarchy());
}

}  // namespace
