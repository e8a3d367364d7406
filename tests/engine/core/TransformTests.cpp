/*
 * Checks how a Transform turns local position, rotation and scale into world placement, and how
 * that placement reacts to parents, moves and reparenting. Expected values are either small enough
 * to work out by hand or rebuilt from the local values with glm. The second argument of SetParent
 * matters throughout: true keeps the world position, false keeps the local values. Forward is -Z.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

#include <glm/gtc/epsilon.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

using namespace Engine;

namespace {

// Compares each component on its own against eps, and prints both vectors when one is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(a, b, eps)))
        << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

// Gives each test a new scene with two unrelated root objects. The raw pointers are good only
// until TearDown resets the world.
class TransformTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before the creations, or it would wipe the objects just made.
        World::Reset();
        scene = SceneManager::CreateScene("T");
        parent = GameObject::Create("parent", scene);
        child = GameObject::Create("child", scene);
    }
    void TearDown() override { World::Reset(); }
    Scene* scene;
    GameObject* parent;
    GameObject* child;
};

} // namespace

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    p.SetPosition({10, 0, 0});
    p.SetEulerAngles({0, 90, 0});
    p.SetLocalScale(glm::vec3(2.0f));
    c.SetParent(&p, false);
    c.SetLocalPosition({0, 0, -1}); // one unit forward in the parent's space
    // Yaw 90 turns -Z forward into -X; scale 2 doubles the offset.
    ExpectNear(c.Position(), {8, 0, 0});
    // Directions ignore the scale of 2, so the result keeps length 1.
    ExpectNear(p.Forward(), {-1, 0, 0});
    ExpectNear(c.Forward(), {-1, 0, 0});
    ExpectNear(c.InverseTransformPoint(c.Position()), {0, 0, 0});
    // Undoes the placement in reverse: (8,0,0) minus the position is (-2,0,0), turning back gives
    // (0,0,-2), and dividing by the scale of 2 gives (0,0,-1).
    ExpectNear(p.InverseTransformPoint({8, 0, 0}), {0, 0, -1});
    ExpectNear(p.TransformDirection({0, 0, -1}), {-1, 0, 0});
    ExpectNear(c.LossyScale(), glm::vec3(2.0f));
}

TEST_F(TransformTest, ReparentingKeepsWorldPlacementOrLocalValues) {
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    p.SetPosition({0, 5, 0});
    c.SetPosition({1, 1, 1});
    // The world position stays at (1,1,1), so the local y becomes 1 - 5 = -4.
    c.SetParent(&p, true);
    ExpectNear(c.Position(), {1, 1, 1});
    ExpectNear(c.LocalPosition(), {1, -4, 1});
    // Here the local values stay, so (1,-4,1) is now read as the world position. The child also
    // returns to the scene's roots, which makes two again.
    c.SetParent(nullptr, false);
    ExpectNear(c.Position(), {1, -4, 1});
    EXPECT_EQ(scene->RootObjects().size(), 2u);
}

// The cached world matrices against the plain product of every level's translate * rotate * scale,
// through a move high up the chain (which must reach the grandchild) and a reparent.
TEST_F(TransformTest, CachedWorldMatricesFollowMovesAndReparentingUnderSkewingScales) {
    GameObject* grandchild = GameObject::Create("grandchild", scene);
    GameObject* other = GameObject::Create("other", scene);
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    Transform& g = grandchild->GetTransform();
    Transform& o = other->GetTransform();
    c.SetParent(&p, false);
    g.SetParent(&c, false);
    p.SetLocalPosition({1, 2, 3});
    p.SetLocalEulerAngles({10, 40, 0});
    p.SetLocalScale({2, 1, 0.5f});
    c.SetLocalPosition({0, 1, -2});
    c.SetLocalEulerAngles({0, 0, 30}); // turned inside a non-uniform scale: the world matrix skews
    c.SetLocalScale({1, 3, 1});
    g.SetLocalPosition({0.5f, 0, 0});
    g.SetLocalEulerAngles({45, 0, 0});
    o.SetLocalPosition({-4, 0, 1});
    o.SetLocalScale({1, 2, 1});

    // Scale applies first, then rotation, then translation, since glm multiplies column vectors
    // from the right.
    const auto trs = [](const Transform& t) {
        return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
               glm::scale(glm::mat4(1.0f), t.LocalScale());
    };
    const auto expectMatrix = [](const glm::mat4& got, const glm::mat4& want) {
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                EXPECT_NEAR(got[col][row], want[col][row], 1e-4f) << col << "," << row;
            }
        }
    };
    const glm::vec3 point{0.3f, -1.2f, 2.0f};
    // Takes the parent that c has at the moment, because the expected product must follow the same
    // chain as the hierarchy. Reading the matrices here also fills the caches that later changes
    // have to invalidate.
    const auto check = [&](const Transform& parentOfChild) {
        const glm::mat4 want = trs(parentOfChild) * trs(c) * trs(g);
        expectMatrix(g.LocalToWorldMatrix(), want);
        expectMatrix(g.WorldToLocalMatrix(), glm::inverse(want));
        ExpectNear(g.InverseTransformPoint(g.TransformPoint(point)), point);
        // Column 3 of a glm matrix holds the translation.
        ExpectNear(g.Position(), glm::vec3(want[3]));
    };
    check(p);
    p.SetLocalPosition({-2, 0, 5}); // read already: the cache below must notice
    p.SetLocalRotation(glm::angleAxis(1.0f, glm::normalize(glm::vec3(1, 1, 0))));
    check(p);
    // Keeps c's local values, so both c and the grandchild land somewhere new under the other
    // parent.
    c.SetParent(&o, false);
    check(o);
    const glm::vec3 before = c.Position();
    c.SetParent(&p, true); // keeps its world position
    // Only the position is compared: under an uneven parent scale, one translate, rotate and scale
    // triple can't in general reproduce the old world matrix.
    ExpectNear(c.Position(), before);
}

TEST_F(TransformTest, ChildrenAndSiblingOrder) {
    Transform& p = parent->GetTransform();
    GameObject* second = GameObject::Create("second", scene);
    child->GetTransform().SetParent(&p);
    second->GetTransform().SetParent(&p);
    EXPECT_EQ(second->GetTransform().SiblingIndex(), 1);
    // Moving the second child to the front pushes the first to index 1; the lookup by name still
    // finds it there.
    second->GetTransform().SetSiblingIndex(0);
    EXPECT_EQ(p.Child(0), &second->GetTransform());
    EXPECT_EQ(p.Find("child"), &child->GetTransform());
    EXPECT_TRUE(child->GetTransform().IsChildOf(&p));
}

TEST_F(TransformTest, LookAtAndEulerRoundTrip) {
    Transform& t = parent->GetTransform();
    t.SetPosition({0, 0, 0});
    // The target lies opposite to the default -Z forward, so this takes a half turn.
    t.LookAt({0, 0, 10});
    ExpectNear(t.Forward(), {0, 0, 1});
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 270, 5}};
    for (const glm::vec3& e : cases) {
        t.SetEulerAngles(e);
        // The angles may come back as a different triple for the same rotation, so rotations are
        // compared and not angles.
        const glm::quat again = QuatFromEuler(t.EulerAngles());
        // A quaternion and its negative are the same rotation, hence the absolute value. The dot
        // product is the cosine of half the angle between them, so 1e-4 allows about 1.6 degrees.
        EXPECT_NEAR(std::abs(glm::dot(again, t.Rotation())), 1.0f, 1e-4f) << e.x << " " << e.y << " " << e.z;
    }
}
