// Enemy templates are checked when they load: one line naming the file, the object and the field.
#include "tests/game/enemies/EnemyFixture.h"

using namespace EnemyTest;

namespace {

// These tests load template files directly and never call LoadEnemy, so no enemy exists and the
// fixture's accessors must not be used here.
class EnemyLoadTests : public EnemyFixture {
protected:
    // Removes the first occurrence only. A part that is not found is reported as a failure, so a
    // case that no longer matches the template's text cannot go unnoticed.
    static std::string Without(std::string text, const std::string& part) {
        const std::size_t at = text.find(part);
        EXPECT_NE(at, std::string::npos) << part;
        if (at != std::string::npos) {
            text.erase(at, part.size());
        }
        return text;
    }
    // Without works on a copy, so `text` still holds the part and find gives the index where it
    // was cut out. With "abcd", "bc" and "X", the cut leaves "ad", the index is 1 and the result
    // is "aXd". If the part is missing, the index is npos and insert throws std::out_of_range.
    static std::string Replaced(std::string text, const std::string& part, const std::string& with) {
        return Without(text, part).insert(text.find(part), with);
    }
    Engine::Result<const Engine::Data::Template*> LoadTemplate(const std::string& text) {
        // Comes before the load so that a template read earlier from the same path cannot stand in
        // for the new text.
        Engine::Data::AssetDatabase::Reset();
        _root.Write("templates/Enemy.json", text);
        return Engine::Data::AssetDatabase::Load<Engine::Data::Template>("templates/Enemy.json");
    }
};

TEST_F(EnemyLoadTests, ABrokenSetUpFailsTheLoadNamingFileObjectAndField) {
    const std::string good = EnemyTemplate({});
    // The unbroken template has to load first; otherwise the failures below would prove nothing
    // about the field each case breaks.
    ASSERT_TRUE(LoadTemplate(good)) << LoadTemplate(good).Error();
    struct Case {
        std::string Text;
        std::vector<std::string> Says;
    };
    const std::string soulBlend = R"("_hipsRoot": "Model/Hips")";
    // Each case breaks one thing, and the message must contain all the strings listed beside it.
    // An object below the root is named by its full path, as in 'Enemy/Ragdoll/Spine'.
    const Case cases[] = {
        {Without(good, R"("_body": ".", )"), {"templates/Enemy.json", "'Enemy'", "_body"}},
        {Without(good, R"("_movement": ".", )"), {"templates/Enemy.json", "'Enemy'", "_movement"}},
        {Without(good, R"(, "_soulPrefab": "templates/Soul.json")"), {"'Enemy'", "_soulPrefab"}},
        {Replaced(good, R"("_soulPrefab": "templates/Soul.json")",
                  R"("_soulPrefab": "templates/Plain.json")"),
         {"'Enemy'", "_soulPrefab", "EnemySoul"}},
        {Without(good, R"("_animatedHipsRoot": "Model/Hips",)"), {"'Enemy'", "_animatedHipsRoot"}},
        {Without(good, R"("_collider": "Ragdoll/Spine", )"), {"'Enemy/Ragdoll/Spine'", "_collider"}},
        {Replaced(good, R"("_soulPrefab": "templates/Soul.json")",
                  R"("_soulPrefab": "templates/Soul.json", "_hitSoundsInterval": -0.1)"),
         {"'Enemy'", "_hitSoundsInterval"}},
        {Replaced(good, R"("_soulPrefab": "templates/Soul.json")",
                  R"("_soulPrefab": "templates/Soul.json", "_maxHealth": 0)"),
         {"'Enemy'", "_maxHealth"}},
    };
    // Exists and parses but has no EnemySoul, so its case tests the missing component and not a
    // missing file.
    _root.Write("templates/Plain.json", R"({"root": {"name": "Plain"}})");
    for (const Case& c : cases) {
        const auto loaded = LoadTemplate(c.Text);
        // Stops the test here if a broken template loads, since the lines below need an error to
        // read.
        ASSERT_FALSE(loaded);
        SCOPED_TRACE(loaded.Error());
        EXPECT_EQ(loaded.Error().find('\n'), std::string::npos);
        for (const std::string& part : c.Says) {
            EXPECT_NE(loaded.Error().find(part), std::string::npos) << part;
        }
    }
}

TEST_F(EnemyLoadTests, ASoulTemplateIsCheckedToo) {
    const std::string good = Soul(false);
    struct Case {
        std::string Text;
        const char* Field;
    };
    // In the second case Head stands at index 1, ahead of its parent Spine, so the error must
    // point at that entry, counting from zero. The third leaves Spine and Head out of the list.
    const Case cases[] = {
        {Replaced(good, R"("type": "EnemySoul", )", R"("type": "EnemySoul", "_posLerpDuration": 0, )"),
         "_posLerpDuration"},
        {Replaced(good, R"(["Model/Hips", "Model/Hips/Spine", "Model/Hips/Spine/Head"])",
                  R"(["Model/Hips", "Model/Hips/Spine/Head", "Model/Hips/Spine"])"),
         "_hips[1]"},
        {Replaced(good, R"(["Model/Hips", "Model/Hips/Spine", "Model/Hips/Spine/Head"])",
                  R"(["Model/Hips"])"),
         "_hips"},
        {Without(good, R"("_hipsRoot": "Model/Hips", )"), "_hipsRoot"},
    };
    for (const Case& c : cases) {
        // The soul is loaded by its own path, with no enemy template involved, so the error must
        // name the soul's file and root object.
        Engine::Data::AssetDatabase::Reset();
        _root.Write("templates/Soul.json", c.Text);
        const auto loaded = Engine::Data::AssetDatabase::Load<Engine::Data::Template>("templates/Soul.json");
        ASSERT_FALSE(loaded) << c.Field;
        EXPECT_NE(loaded.Error().find("templates/Soul.json"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find("'Soul'"), std::string::npos) << loaded.Error();
        EXPECT_NE(loaded.Error().find(c.Field), std::string::npos) << loaded.Error();
    }
}

} // namespace
