/*
 * Exercises the navigation library directly, without scenes or components: triangles are baked
 * into a mesh, and a crowd made over that mesh moves agents by fixed time steps. The fixture
 * shares a small walled floor and a crowd of eight among the walking tests. The others build their
 * own input to cover the mesh file, bad input, the demo level and floors wide enough to need
 * several tiles. A crowd works on a mesh it is given, so in each test the mesh is made first and
 * outlives it.
 */
#include "app/demos/content/NavigationLevel.h"
#include "engine/navigation/Crowd.h"
#include "tests/support/TempPath.h"
#include "tests/support/TestLog.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace Engine::Navigation;

namespace {

// A 20×20 floor with a wall across the middle from the -x edge to x = 6, leaving a gap at the +x end.
Demos::TriangleSoup WalledFloor() {
    Demos::TriangleSoup soup;
    soup.Vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
    // The corners are ordered so that both triangles face up: for 0, 2, 1 the cross product of the
    // edges points along +y. Facing down they would be no floor.
    soup.Indices = {0, 2, 1, 0, 3, 2};
    // A centre and half sizes: x from -2 - 8 = -10 to -2 + 8 = 6, z from -0.5 to 0.5, and 2 high,
    // standing on the floor.
    Demos::AddBox(soup, {-2, 1, 0}, {8, 1, 0.5f});
    return soup;
}

class NavigationTest : public testing::Test {
protected:
    void SetUp() override {
        _soup = WalledFloor();
        Engine::Result<BakedMesh> baked = NavMesh::Bake(_soup.Input(), {});
        // A fatal failure here keeps the test body from running without a mesh.
        ASSERT_TRUE(baked) << baked.Error();
        EXPECT_GT(baked.Value().Milliseconds, 0.0);
        Mesh = std::move(baked.Value().Mesh);
        Agents = std::make_unique<Crowd>(*Mesh, 8);
    }

    void Run(float seconds, float dt = 0.02f) {
        // Whole steps only: 0.5 s at 0.02 is about 25 updates. Rounding in the sum can add one, so
        // the tests leave slack in what they expect.
        for (float t = 0; t < seconds; t += dt) {
            Agents->Update(dt);
        }
    }

    Demos::TriangleSoup _soup;
    std::unique_ptr<NavMesh> Mesh;
    // Declared after the mesh, so the crowd is destroyed before the mesh it was made from.
    std::unique_ptr<Crowd> Agents;
};

} // namespace

TEST_F(NavigationTest, AgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
    AgentDef def;
    def.Position = {-5, 0, -5};
    def.StoppingDistance = 1.0f;
    def.Speed = 4.0f;
    const AgentHandle agent = Agents->CreateAgent(def);
    ASSERT_TRUE(Agents->SetDestination(agent, {-5, 0, 5}));
    Run(0.1f);
    // Straight through the wall would be 10. Round its end at x = 6 it is about 12 each way, 24 in
    // all, so anything over 15 shows the detour was planned.
    EXPECT_GT(Agents->RemainingDistance(agent), 15.0f) << "the path goes round the wall's end";

    float highestX = -100;
    for (int i = 0; i < 1000 && !Agents->IsStopped(agent); ++i) {
        Agents->Update(0.02f);
        highestX = std::max(highestX, Agents->Position(agent).x);
        // The strip is the wall itself, z within 0.5 and x below 6; the agent's centre must never
        // be in it.
        EXPECT_FALSE(std::abs(Agents->Position(agent).z) < 0.5f && Agents->Position(agent).x < 6.0f)
            << "walked through the wall";
    }
    ASSERT_TRUE(Agents->IsStopped(agent));
    EXPECT_GT(highestX, 6.0f);
    const float left = glm::distance(Agents->Position(agent), glm::vec3(-5, 0, 5));
    // Between 0.5 and 1.1 from the goal: the stopping distance of 1 must be kept from both sides,
    // neither stopping short nor walking on to the spot.
    EXPECT_LE(left, 1.0f + 0.1f);
    EXPECT_GT(left, 0.5f) << "stopped at its stopping distance, not on the spot";
    const glm::vec3 rest = Agents->Position(agent);
    Run(1.0f);
    EXPECT_LT(glm::distance(Agents->Position(agent), rest), 0.05f);
}

TEST_F(NavigationTest, StopResumeResetAndDisableControlTheWalk) {
    AgentDef def;
    def.Position = {-5, 0, -5};
    const AgentHandle agent = Agents->CreateAgent(def);
    ASSERT_TRUE(Agents->SetDestination(agent, {5, 0, -5}));
    Run(0.5f);
    EXPECT_GT(glm::length(Agents->Velocity(agent)), 1.0f);

    Agents->Stop(agent);
    // Stop alone isn't relied on to end the motion at once; with the velocity cleared, the held
    // position can be checked closely.
    Agents->SetVelocity(agent, glm::vec3(0));
    EXPECT_EQ(Agents->Velocity(agent), glm::vec3(0));
    const glm::vec3 held = Agents->Position(agent);
    Run(0.5f);
    EXPECT_LT(glm::distance(Agents->Position(agent), held), 0.05f);
    EXPECT_TRUE(Agents->HasPath(agent));

    Agents->Resume(agent);
    Run(0.5f);
    EXPECT_GT(Agents->Position(agent).x, held.x + 0.5f);

    Agents->SetEnabled(agent, false);
    const glm::vec3 parked = Agents->Position(agent);
    Run(0.5f);
    // Exact equality, since a disabled agent isn't moved at all. A stopped one above is still
    // simulated and gets a small tolerance.
    EXPECT_EQ(Agents->Position(agent), parked);
    EXPECT_FALSE(Agents->SetDestination(agent, {0, 0, -8})) << "a disabled agent plans nothing";
    Agents->SetEnabled(agent, true);
    Agents->ResetPath(agent);
    EXPECT_FALSE(Agents->HasPath(agent));
    EXPECT_EQ(Agents->RemainingDistance(agent), 0.0f);
    Run(1.0f);
    // Enabled again but without a path, the agent must stay at rest instead of picking up its old
    // walk.
    EXPECT_LT(glm::length(Agents->Velocity(agent)), 0.1f);
}

TEST_F(NavigationTest, AgentTurnsTowardsItsMotionAtItsAngularSpeed) {
    AgentDef def;
    def.Position = {-5, 0, -5};
    def.AngularSpeedDegrees = 90.0f;
    // Quick acceleration gets the agent moving almost at once, so the turning speed is what limits
    // the angle measured.
    def.Acceleration = 100.0f;
    const AgentHandle agent = Agents->CreateAgent(def);
    ASSERT_TRUE(Agents->SetDestination(agent, {5, 0, -5})); // walking along +x: yaw 90°
    Run(0.2f);
    const float yaw = glm::degrees(glm::angle(Agents->Rotation(agent)));
    // 90 degrees per second for 0.2 s is 18, plus 2 for an extra step. The lower bound shows that
    // it turns gradually instead of not at all.
    EXPECT_LE(yaw, 90.0f * 0.2f + 2.0f);
    EXPECT_GT(yaw, 5.0f);
    Run(1.5f);
    // The crowd's rotation turns +z towards the motion, so an agent walking along +x has its
    // forward vector at x = 1. By now 1.7 s have passed, more than the 1 s a quarter turn takes.
    const glm::vec3 forward = Agents->Rotation(agent) * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 0.02f);
}

// The two agents walk at each other along one line and swap ends, so they must step aside to pass.
TEST_F(NavigationTest, AgentsInACrowdKeepApart) {
    AgentDef def;
    def.Position = {-8, 0, -5};
    const AgentHandle a = Agents->CreateAgent(def);
    def.Position = {8, 0, -5};
    const AgentHandle b = Agents->CreateAgent(def);
    Agents->SetDestination(a, {8, 0, -5});
    Agents->SetDestination(b, {-8, 0, -5});
    float closest = 100;
    for (int i = 0; i < 400; ++i) {
        Agents->Update(0.02f);
        closest = std::min(closest, glm::distance(Agents->Position(a), Agents->Position(b)));
    }
    // Two radii of 0.5 make 1.0 at touching; 0.8 allows a slight squeeze while passing.
    EXPECT_GT(closest, 0.8f) << "two agents of radius 0.5 passed through each other";
    // Ending beyond x = 5 from a start at -8 shows that the agent got past the other instead of
    // both halting face to face.
    EXPECT_GT(Agents->Position(a).x, 5.0f);
}

TEST_F(NavigationTest, FullCrowdAndDestroyedAgentsAreHandled) {
    std::vector<AgentHandle> agents;
    for (int i = 0; i < 8; ++i) {
        AgentDef def;
        def.Position = {-8.0f + 2.0f * static_cast<float>(i), 0, -8};
        agents.push_back(Agents->CreateAgent(def));
        ASSERT_FALSE(agents.back().IsNone());
    }
    // The crowd was made for 8 agents, so the ninth gets an empty handle and one logged error.
    EXPECT_TRUE(Agents->CreateAgent({}).IsNone());
    EXPECT_EQ(TestLog::TakeErrors().size(), 1u);
    Agents->DestroyAgent(agents[3]);
    EXPECT_FALSE(Agents->IsValid(agents[3]));
    EXPECT_FALSE(Agents->SetDestination(agents[3], {0, 0, 0}));
    // Takes the place freed by agents[3]. The old handle must still be refused, or its holder
    // would steer the new agent.
    const AgentHandle again = Agents->CreateAgent({});
    EXPECT_TRUE(Agents->IsValid(again));
    EXPECT_FALSE(Agents->IsValid(agents[3])) << "the reused slot doesn't revive the old handle";
    EXPECT_EQ(Agents->AgentCount(), 8);
    Run(0.1f);
}

// One file goes through its whole life, and each step depends on the file the one before left:
// baked, read back, replaced when settings or geometry change, then damaged and baked anew.
TEST(NavMeshFile, SavedMeshLoadsBackAndStaleOrDamagedFilesAreRebaked) {
    const auto dir = Testing::ProcessTempPath("sh_navmesh_test");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "level.navmesh").string();
    // A file left from an earlier run would be loaded, and the first call has to bake.
    std::filesystem::remove(path);
    const Demos::TriangleSoup soup = WalledFloor();

    Engine::Result<LoadedMesh> first = NavMesh::LoadOrBake(path, soup.Input(), {});
    ASSERT_TRUE(first) << first.Error();
    EXPECT_TRUE(first.Value().Rebaked);
    EXPECT_GT(first.Value().BakeMilliseconds, 0.0);

    Engine::Result<LoadedMesh> second = NavMesh::LoadOrBake(path, soup.Input(), {});
    ASSERT_TRUE(second) << second.Error();
    const NavMesh& cached = *second.Value().Mesh;
    EXPECT_FALSE(second.Value().Rebaked);
    EXPECT_EQ(cached.PolygonCount(), first.Value().Mesh->PolygonCount());
    EXPECT_EQ(cached.InputHash(), BakeInputHash(soup.Input(), {}));
    glm::vec3 onMesh;
    EXPECT_TRUE(cached.NearestPoint({3, 0.5f, 3}, {1, 2, 1}, onMesh));
    EXPECT_NEAR(onMesh.y, 0.0f, 0.2f);
    // The path given is a folder, so opening it for writing has to fail.
    const Engine::Result<void> unwritable = cached.Save(dir.string());
    EXPECT_FALSE(unwritable);
    EXPECT_EQ(unwritable.Error(), "Navigation mesh not saved: can't write " + dir.string());

    // Tells whether a load had to bake. A bake also replaces the file, so calling this twice with
    // the same input gives true and then false.
    auto rebakes = [&](const Demos::TriangleSoup& input, const BakeSettings& settings) {
        const Engine::Result<LoadedMesh> loaded = NavMesh::LoadOrBake(path, input.Input(), settings);
        EXPECT_TRUE(loaded) << loaded.Error();
        return loaded && loaded.Value().Rebaked;
    };
    BakeSettings wider;
    wider.AgentRadius = 0.8f;
    EXPECT_TRUE(rebakes(soup, wider)) << "settings are part of the input";
    Demos::TriangleSoup moved = soup;
    // Half a unit on a single vertex is enough to change the input hash and make the kept mesh
    // stale.
    moved.Vertices.back().x += 0.5f;
    EXPECT_TRUE(rebakes(moved, wider));
    EXPECT_FALSE(rebakes(moved, wider));

    {
        std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
        // Changes one byte and leaves the length alone, so only a check of the contents can
        // notice. The block closes the file before it is loaded.
        file.seekp(200);
        file.put('\x5a');
    }
    const Engine::Result<std::unique_ptr<NavMesh>> damaged = NavMesh::Load(path);
    EXPECT_FALSE(damaged);
    EXPECT_EQ(damaged.Error(), path + " is truncated or damaged");
    // At 50 bytes the file is no longer recognised as a mesh file at all, which gives a different
    // message from a changed byte.
    std::filesystem::resize_file(path, 50);
    EXPECT_EQ(NavMesh::Load(path).Error(), path + " is not a navigation mesh file of this version");
    // Load reports a bad file as an error, while LoadOrBake gets over it by baking again.
    EXPECT_TRUE(rebakes(moved, wider));
    const std::string missing = (dir / "missing.navmesh").string();
    EXPECT_EQ(NavMesh::Load(missing).Error(), "no navigation mesh file at " + missing);
    std::filesystem::remove_all(dir);
}

TEST(NavMeshBake, BadInputFailsWithAMessage) {
    const std::vector<glm::vec3> vertices{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Three vertices allow the indices 0 to 2, so 3 points past the end.
    const std::vector<std::uint32_t> outOfRange{0, 1, 3};
    const Engine::Result<BakedMesh> bad = NavMesh::Bake({vertices, outOfRange}, {});
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.Error().find("index"), std::string::npos) << bad.Error();
    // A wall alone has no floor to walk on.
    const std::vector<glm::vec3> wall{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};
    const std::vector<std::uint32_t> wallTriangle{0, 1, 2};
    EXPECT_FALSE(NavMesh::Bake({wall, wallTriangle}, {}));
    // Each of the two failed bakes also logs one error; taking them here checks the count.
    EXPECT_EQ(TestLog::TakeErrors().size(), 2u);
}

TEST(NavigationDemo, WalkersCrossTheLevel) {
    const Demos::TriangleSoup level = Demos::BuildNavigationLevel({});
    Engine::Result<BakedMesh> baked = NavMesh::Bake(level.Input(), {});
    ASSERT_TRUE(baked) << baked.Error();
    Crowd crowd(*baked.Value().Mesh, 32);
    Demos::Walkers walkers = Demos::StartWalkers(crowd, 10, 60.0f);
    // 1500 updates of 0.02 s make the 30 s allowed for the crossing.
    for (int i = 0; i < 1500; ++i) {
        crowd.Update(0.02f);
    }
    int arrived = 0;
    for (std::size_t i = 0; i < walkers.Agents.size(); ++i) {
        const AgentHandle agent = walkers.Agents[i];
        // Being stopped isn't enough, as a walker could halt elsewhere; it must also be within 1
        // of its own end point.
        arrived +=
            crowd.IsStopped(agent) && glm::distance(crowd.Position(agent), walkers.Ends[i]) < 1.0f ? 1 : 0;
    }
    EXPECT_GE(arrived, 8) << "most walkers cross the level among the obstacles in 30 s";
    Demos::KeepWalking(crowd, walkers);
    crowd.Update(0.02f);
    EXPECT_GT(glm::length(crowd.Velocity(walkers.Agents[0])), 0.0f) << "sent back the way it came";
}

// A floor wider than a tile (two by two tiles) with a wall across a seam and a closed pen: the tiles
// join, so an agent walks from corner to corner round the wall, on the baked mesh and on the one
// read back, and only the pen's inside is an island of its own.
TEST(NavMeshTiles, WideFloorBakesInJoinedTilesThatLoadBack) {
    Demos::TriangleSoup soup;
    soup.Vertices = {{-80, 0, -80}, {80, 0, -80}, {80, 0, 80}, {-80, 0, 80}};
    soup.Indices = {0, 2, 1, 0, 3, 2};
    // It fills x from 10 - 70 = -60 to 80, the floor's edge, so the only way past is the 20 wide
    // gap at the -x end.
    Demos::AddBox(soup, {10, 1, 22.4f}, {70, 1, 0.5f}); // along the seam at z = 22.4, open at -x
    for (const glm::vec3 side : {glm::vec3(0, 0, 5), glm::vec3(0, 0, -5)}) {
        // Together the two passes make a square pen round (-50, -50). Its sides stand 5 from the
        // centre and reach 5.5 along, so they overlap at the corners and leave no gap.
        Demos::AddBox(soup, glm::vec3(-50, 1, -50) + side, {5.5f, 1, 0.5f});
        Demos::AddBox(soup, glm::vec3(-50, 1, -50) + glm::vec3(side.z, 0, 0), {0.5f, 1, 5.5f});
    }
    const Engine::Result<BakedMesh> baked = NavMesh::Bake(soup.Input(), {});
    ASSERT_TRUE(baked) << baked.Error();
    const auto dir = Testing::ProcessTempPath("sh_navmesh_tiles");
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "wide.navmesh").string();
    ASSERT_TRUE(baked.Value().Mesh->Save(path));
    Engine::Result<std::unique_ptr<NavMesh>> loaded = NavMesh::Load(path);
    // The mesh is in memory by now, so the folder can go before the checks that may end the test
    // early.
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded.Value()->PolygonCount(), baked.Value().Mesh->PolygonCount());
    const NavMesh& read = *loaded.Value();
    const glm::vec3 near(1, 2, 1);
    const int outside = read.IslandAt({70, 0, 70}, near);
    EXPECT_GE(outside, 0);
    EXPECT_EQ(read.IslandAt({-70, 0, -70}, near), outside);
    EXPECT_EQ(read.IslandAt({70, 0, -70}, near), outside);
    // The floor inside the pen is still walkable, so it has an island number, only not the one of
    // the floor outside.
    EXPECT_GE(read.IslandAt({-50, 0, -50}, near), 0);
    EXPECT_NE(read.IslandAt({-50, 0, -50}, near), outside) << "the pen is closed";
    EXPECT_EQ(read.IslandAt({0, 30, 0}, near), -1) << "nothing walkable that near";

    // The baked mesh and the one read back must both carry the walk, which shows that the links
    // between tiles survive saving.
    for (NavMesh* mesh : {baked.Value().Mesh.get(), loaded.Value().get()}) {
        Crowd crowd(*mesh, 1);
        AgentDef def;
        def.Position = {70, 0, 70};
        def.Speed = 12.0f;
        const AgentHandle agent = crowd.CreateAgent(def);
        const glm::vec3 end{70, 0, -70};
        crowd.SetDestination(agent, end);
        // The way round the wall's open end is roughly 300 units, about 25 s at speed 12; 2000
        // updates allow 40 s.
        for (int i = 0; i < 2000 && !crowd.IsStopped(agent); ++i) {
            crowd.Update(0.02f);
        }
        EXPECT_TRUE(crowd.IsStopped(agent));
        EXPECT_LT(glm::distance(crowd.Position(agent), end), 0.5f);
    }
}
