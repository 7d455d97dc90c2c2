// Transforms keep their world matrix, its inverse and their world rotation
// from one query to the next; every change to a transform or to the tree
// above it must still reach everything below.
#include "platform/core/object.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/device/Device.h"

namespace orolume::platform {
namespace {

// The world values worked out from the local ones up the chain, as if
// nothing were kept.
Matrix4x4 ReferenceMatrix(const Transform* t) {
  // Only the local getters and the parent link are read here, so a wrongly kept world value cannot
  // slip into the expected result.
  const Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
  // The parent's matrix stands on the left, so a point goes through the local values first. A
  // transform without a parent ends the recursion.
  return t->parent() ? ReferenceMatrix(t->parent()) * local : local;
}

// Rotations are multiplied on their own rather than taken out of the matrix, where the uneven
// scales set in SetUp would distort them.
Quaternion ReferenceRotation(const Transform* t) {
  return t->parent() ? ReferenceRotation(t->parent()) * t->localRotation() : t->localRotation();
}

// Exact comparison without tolerance: q and -q turn alike but count as different here.
bool Same(const Quaternion& a, const Quaternion& b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }

class TransformCacheTest : public ::testing::Test {
 public:
  // Level 2 of a branch, for example, gets position (2, 4, -2), angles (20, 40, 10) and scale
  // (1.5, 0.5, 2). No level keeps identity values, so leaving out any one of them shows in the
  // result.
  void SetUp() override {
    // Two branches of three levels under one root.
    root = GameObject::Create("Root");
    for (const char* branch : {"A", "B"}) {
      GameObject* parent = root;
      for (int level = 1; level <= 3; ++level) {
        parent = GameObject::Create(std::string(branch) + std::to_string(level), parent);
        parent->transform()->SetLocalPosition({static_cast<float>(level), 2.0f * level, -1.0f * level});
        parent->transform()->SetLocalEulerAngles({10.0f * level, 20.0f * level, 5.0f * level});
        parent->transform()->SetLocalScale({1.5f, 0.5f, 2.0f});
      }
    }
  }

  // Paths start below the root and must fit the tree as the earlier changes left it.
  Transform* T(const char* path) { return root->transform()->Find(path); }

  // Every object of the scene, each one asked for its world values so that
  // they are kept from here on.
  std::vector<Transform*> Everything() {
    // Visiting the scene rather than walking down from root matters, because A2 becomes a root of
    // its own partway through the test.
    std::vector<Transform*> all;
    detail::VisitAll([&](GameObject& g) {
      if (!g.destroyPending()) all.push_back(g.transform());
      return true;
    }, true);
    return all;
  }

  // Asks for all three kept values before a change. One that had never been asked for would be
  // worked out afresh afterwards and would hide a change that failed to reach it.
  void Warm() {
    for (Transform* t : Everything()) {
      (void)t->localToWorldMatrix();
      (void)t->worldToLocalMatrix();
      (void)t->rotation();
    }
  }

  // Equality is exact, so the kept values must come from the same arithmetic in the same order as
  // the reference. The position is checked by sending the local position through the parent's
  // matrix.
  void ExpectFresh(const std::string& after) {
    for (Transform* t : Everything()) {
      const std::string what = after + ": " + t->gameObject()->name;
      EXPECT_EQ(t->localToWorldMatrix(), ReferenceMatrix(t)) << what;
      EXPECT_EQ(t->worldToLocalMatrix(), ReferenceMatrix(t).inverse()) << what;
      EXPECT_TRUE(Same(t->rotation(), ReferenceRotation(t))) << what;
      const Vector3 position =
          t->parent() ? ReferenceMatrix(t->parent()).MultiplyPoint3x4(t->localPosition()) : t->localPosition();
      EXPECT_EQ(t->position(), position) << what;
    }
  }

  // The engine holds on to this device, so it is declared first: built before the engine and
  // destroyed after it.
  device::Device device;
  Engine engine{device};
  GameObject* root = nullptr;
};

// The rows build on each other and cannot be reordered. A2 goes from A1 to B3, then to B1, then to
// no parent at all, and later rows look it up where the row before left it.
TEST_F(TransformCacheTest, EveryChangeAboveReachesTheWorldValuesBelow) {
  struct Case {
    const char* change;
    std::function<void(TransformCacheTest&)> apply;
  } cases[] = {
      {"root moved", [](TransformCacheTest& t) { t.root->transform()->SetLocalPosition({7, -3, 11}); }},
      {"middle turned", [](TransformCacheTest& t) { t.T("A1/A2")->SetLocalRotation(Quaternion::Euler(0, 90, 0)); }},
      {"middle turned by angles", [](TransformCacheTest& t) { t.T("B1/B2")->SetLocalEulerAngles({45, 0, 30}); }},
      {"middle scaled", [](TransformCacheTest& t) { t.T("A1")->SetLocalScale({3, 3, 0.25f}); }},
      {"leaf placed in the world", [](TransformCacheTest& t) { t.T("B1/B2/B3")->SetPosition({100, 200, 300}); }},
      {"middle turned in the world", [](TransformCacheTest& t) { t.T("A1/A2")->SetRotation(Quaternion::Euler(5, 6, 7)); }},
      {"branch moved keeping its place",
       [](TransformCacheTest& t) { t.T("A1/A2")->SetParent(t.T("B1/B2/B3"), true); }},
      {"branch moved keeping its local values",
       [](TransformCacheTest& t) { t.T("B1/B2/B3/A2")->SetParent(t.T("B1"), false); }},
      {"branch made a root", [](TransformCacheTest& t) { t.T("B1/A2")->SetParent(nullptr, true); }},
      {"root of a former branch moved",
       [](TransformCacheTest&) { GameObject::Find("A2")->transform()->SetLocalPosition({-5, -5, -5}); }},
      {"branch copied, then the original's parent moved",
       [](TransformCacheTest& t) {
         // A1 lost its only child when A2 moved away, so this copy is what the later turn of A1
         // has to reach.
         GameObject::Instantiate(t.T("B1/B2")->gameObject(), t.T("A1")->gameObject());
         t.T("B1")->SetLocalPosition({0, 50, 0});
       }},
      {"copy's parent turned", [](TransformCacheTest& t) { t.T("A1")->SetLocalEulerAngles({0, 0, 90}); }},
      {"middle deactivated and moved",
       [](TransformCacheTest& t) {
         // The move happens while B1 is inactive, and the check that follows runs before it is
         // activated again.
         t.T("B1")->gameObject()->SetActive(false);
         t.T("B1")->SetLocalPosition({1, 1, 1});
       }},
      {"middle activated again and scaled",
       [](TransformCacheTest& t) {
         t.T("B1")->gameObject()->SetActive(true);
         t.T("B1")->SetLocalScale({2, 2, 2});
       }},
      {"a middle destroyed, then the root moved",
       [](TransformCacheTest& t) {
         Destroy(t.T("B1/B2")->gameObject());
         t.engine.Frame();
         t.root->transform()->SetLocalPosition({0, 0, 0});
       }},
  };
  // Checks the values as first worked out, before any row has changed the tree.
  ExpectFresh("at first");
  for (const Case& c : cases) {
    Warm();
    c.apply(*this);
    ExpectFresh(c.change);
  }
}

}  // namespace
}  // namespace orolume::platform
