/*
 * Gives pooling tests a set of element templates, two poolers and elements whose answers can be
 * steered. SetUp registers the component types, writes the templates to a directory of their own
 * and loads them through the asset database, so pools are fed by the normal loading path. The
 * poolers come from MakePoolers, which a test class calls after SetUp and may call again after a
 * world reset. TestElement counts its commissions and decommissions and decides through
 * IsAvailable whether a sweep may take it back.
 */
#pragma once
// A main scene with a generic and an auto pooler, and element templates written to a temporary
// asset root.
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Registry.h"
#include "game/pooling/AutoPooler.h"
#include "game/pooling/GenericPoolElement.h"
#include "game/pooling/GenericPooler.h"
#include "game/pooling/PoolingExt.h"
#include "game/pooling/Registration.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempPath.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace PoolingTest {

class TestElement : public Pooling::GenericPoolElement {
public:
    template <class B>
    static void Describe(B& b) {
        b.Field("_available", &TestElement::_available);
    }
    // Throws at most once per request: the flag is cleared before the throw, so the next sweep
    // gets a normal answer. The flag is mutable because this query is const.
    bool IsAvailable() const override {
        if (ThrowOnAsk) {
            ThrowOnAsk = false;
            throw Engine::Error("boom");
        }
        return _available;
    }
    int Commissions = 0;
    int Decommissions = 0;
    mutable bool ThrowOnAsk = false;
    // True by default, so an element counts as finished as soon as it is taken; the Busy template
    // sets it to false to keep its element out of sweeps.
    bool _available = true;

protected:
    void OnCommission() override { ++Commissions; }
    void OnDecommission() override { ++Decommissions; }
};

// A proper pool element of an unrelated type, used to ask a pool for the wrong class.
class OtherElement : public Pooling::GenericPoolElement {};

class PoolingFixture : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetGame();
        Pooling::RegisterTypes();
        Engine::Data::Registry::RegisterComponent<TestElement>("TestElement");
        Engine::Data::Registry::RegisterComponent<OtherElement>("OtherElement");
        // The test's name is part of the path, so tests don't overwrite each other's templates.
        _root = Testing::ProcessTempPath(std::string("pooling_") +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The directory must exist before the first Write, because an ofstream creates files but
        // no directories.
        std::filesystem::create_directories(_root / "templates");
        Write(
            "templates/Bullet.json",
            R"({"root": {"name": "Bullet", "position": [1, 2, 3], "components": [{"type": "TestElement"}]}})");
        Write("templates/Spark.json",
              R"({"root": {"name": "Spark", "components": [{"type": "TestElement"}]}})");
        Write("templates/Busy.json",
              R"({"root": {"name": "Busy", "components": [{"type": "TestElement", "_available": false}]}})");
        Write("templates/Plain.json", R"({"root": {"name": "Plain"}})");
        Write("templates/Other.json",
              R"({"root": {"name": "Other", "components": [{"type": "OtherElement"}]}})");
        // The paths given to Load are relative to this root, so it is set before the first of
        // them.
        Engine::Data::AssetDatabase::SetRoot(_root.string());
        Bullet = Load("templates/Bullet.json");
        Spark = Load("templates/Spark.json");
        Busy = Load("templates/Busy.json");
        Plain = Load("templates/Plain.json");
        Other = Load("templates/Other.json");
        // Makes sustain calls finish their clones before they return; the tests count elements
        // directly afterwards.
        Pooling::PoolingExt::SetShouldPreloadOverTime(false);
    }
    void TearDown() override {
        // The world goes before the files its templates came from.
        TestHarness::ResetWorld();
        std::filesystem::remove_all(_root);
    }

    // The main scene with both poolers (created at once, as the app's main scene would be).
    void MakePoolers() {
        // Overwrites Main, Generic and Auto, so pointers to earlier poolers must not be used after
        // a second call.
        Main = Engine::SceneManager::CreateScene("Main");
        Engine::GameObject* g = Engine::GameObject::Create("GenericPooler", Main);
        Generic = g->AddComponent<Pooling::GenericPooler>();
        Engine::GameObject* a = Engine::GameObject::Create("AutoPooler", Main);
        Auto = a->AddComponent<Pooling::AutoPooler>();
    }

    const Engine::Data::Template* Load(const std::string& path) {
        const auto t = Engine::Data::AssetDatabase::Load<Engine::Data::Template>(path);
        // Records the failure and returns null instead of ending the test.
        EXPECT_TRUE(t) << t.Error();
        return t ? t.Value() : nullptr;
    }
    // The temporary stream closes at the end of the statement, so the file is complete when Load
    // reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(_root / path) << text; }

    const Engine::Data::Template* Bullet = nullptr;
    const Engine::Data::Template* Spark = nullptr;
    const Engine::Data::Template* Busy = nullptr;
    const Engine::Data::Template* Plain = nullptr;
    const Engine::Data::Template* Other = nullptr;
    Engine::Scene* Main = nullptr;
    Pooling::GenericPooler* Generic = nullptr;
    Pooling::AutoPooler* Auto = nullptr;

private:
    std::filesystem::path _root;
};

} // namespace PoolingTest
