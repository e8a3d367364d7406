// Image fill geometry and text layout, measured on the CPU (no GL).
#include "engine/data/AssetDatabase.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Registration.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Registration.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"
#include "tests/support/TestLog.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace Engine::UI;

namespace {

class Graphics : public UiTest::UiFixture {};

// One row of the fill table. What Origin selects depends on Method; for Horizontal, 0 and 1 are
// opposite ends.
struct FillCase {
    FillMethod Method;
    int Origin;
    bool Clockwise;
    float Amount;
    float ExpectedFraction; // of the full rectangle's area
};

TEST_F(Graphics, FillAmountCoversThatShareOfTheRectangle) {
    // The rows between empty and full use eighths of a turn for the radial method. In a 400 by 400
    // square an eighth is a triangle of 200 * 200 / 2 = 20000, which is 0.125 of 160000. At other
    // angles the area would not follow the amount so simply.
    const FillCase cases[] = {
        {FillMethod::Horizontal, 0, true, 0.25f, 0.25f},   {FillMethod::Horizontal, 1, true, 0.6f, 0.6f},
        {FillMethod::Vertical, 0, true, 0.5f, 0.5f},       {FillMethod::Vertical, 1, true, 0.1f, 0.1f},
        {FillMethod::Radial360, 2, true, 0.125f, 0.125f},  {FillMethod::Radial360, 2, true, 0.25f, 0.25f},
        {FillMethod::Radial360, 0, false, 0.625f, 0.625f}, {FillMethod::Radial360, 3, true, 1.0f, 1.0f},
        {FillMethod::Radial360, 1, true, 0.0f, 0.0f},
    };
    // A square, so equal angles sweep equal areas from the centre at these fractions of a turn.
    Engine::GameObject* o =
        Element("Bar", nullptr, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}});
    auto* image = o->AddComponent<Image>();
    image->SetType(ImageType::Filled);
    UiMesh mesh;
    for (const FillCase& c : cases) {
        image->SetFillMethod(c.Method);
        image->SetFillOrigin(c.Origin);
        image->SetFillClockwise(c.Clockwise);
        image->SetFillAmount(c.Amount);
        // One mesh serves all the cases, so the last case's triangles are dropped before the area
        // is measured.
        mesh.Clear();
        image->BuildGeometry(Rect(o).Layout(), 1.0f, mesh);
        // The area is summed from the triangles, so the check does not depend on how a fill is cut
        // up. An amount of 0 must give an area of 0.
        EXPECT_NEAR(CoveredArea(mesh), 400.0f * 400.0f * c.ExpectedFraction, 1.0f)
            << static_cast<int>(c.Method) << " origin " << c.Origin << " amount " << c.Amount;
    }
}

TEST_F(Graphics, FillKeepsTheTextureUnderTheFilledPart) {
    // Anchored and pivoted at the lower left, so the layout rectangle runs from x 0 to 200 and
    // mesh positions can be read directly as distances along the bar.
    Engine::GameObject* o = Element("Bar", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {200, 20}});
    auto* image = o->AddComponent<Image>();
    image->SetType(ImageType::Filled);
    image->SetFillOrigin(1); // fills from the right
    image->SetFillAmount(0.25f);
    UiMesh mesh;
    image->BuildGeometry(Rect(o).Layout(), 1.0f, mesh);
    // Start above any real value so that the first vertex replaces them.
    float minX = 1e9f, minU = 1e9f;
    for (const UiVertex& v : mesh.Vertices()) {
        minX = std::min(minX, v.Position.x);
        minU = std::min(minU, v.Uv.x);
    }
    // A quarter of 200 is 50, so the part filled from the right begins at 200 - 50 = 150. Its left
    // edge must keep the matching texture coordinate, 150 / 200 = 0.75; a squashed picture would
    // begin at 0.
    EXPECT_FLOAT_EQ(minX, 150.0f);
    EXPECT_FLOAT_EQ(minU, 0.75f); // the picture isn't squashed, it is uncovered
    // Amounts above 1 are clamped by the setter, so the getter gives 1 and not 1.7.
    image->SetFillAmount(1.7f);
    EXPECT_EQ(image->FillAmount(), 1.0f);
}

TEST_F(Graphics, GroupOpacityMultipliesDownTheHierarchy) {
    Engine::GameObject* panel = Element("Panel", nullptr, {});
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Engine::GameObject* inner = Element("Inner", panel, {});
    inner->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto* image = inner->AddComponent<Image>();
    image->SetColor({1, 0, 0, 0.8f});
    // The two groups give 0.5 * 0.5 = 0.25. The image's own alpha is not part of this and comes in
    // only at the vertices: 0.25 * 0.8 = 0.2.
    EXPECT_FLOAT_EQ(EffectiveGroupState(*inner).Alpha, 0.25f);
    CanvasSystem::Get().BuildFrame();
    // One quad as two triangles of three vertices; the panel has no graphic and adds none.
    // Asserted, because the next check reads the first vertex.
    ASSERT_EQ(CanvasSystem::Get().Mesh().Vertices().size(), 6u);
    EXPECT_FLOAT_EQ(CanvasSystem::Get().Mesh().Vertices()[0].Color.a, 0.2f);

    panel->GetComponent<CanvasGroup>()->SetAlpha(0.0f); // a hidden group draws nothing
    CanvasSystem::Get().BuildFrame();
    EXPECT_TRUE(CanvasSystem::Get().Mesh().Vertices().empty());
}

// Runs layouts straight from a font and a box, without a scene or canvas. Expected widths come
// from Advance, which adds up the glyphs on its own, so the layout is compared with a separate
// sum.
class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        // A fatal check, so a missing font ends the test here instead of being dereferenced in the
        // test body.
        ASSERT_NE(font, nullptr);
    }
    // Width of a string on one line, with each glyph's advance scaled from the baked size to the
    // wanted one. It goes byte by byte, so it suits plain ASCII only.
    float Advance(const char* s, float size) const {
        float w = 0;
        for (const char* c = s; *c != 0; ++c) {
            w += font->Glyph(static_cast<char32_t>(*c)).Advance * size / Font::BakeSize;
        }
        return w;
    }
    const Font* font = nullptr;
    TextLayout layout;
};

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheBoxWidth) {
    const float size = 40.0f;
    const float oneWord = Advance("coins", size);
    // Room for two words and the space between them as long as the space is narrower than a fifth
    // of a word, but not for three words.
    const UiRect box{0, 0, oneWord * 2.2f, 400};
    layout.Build(*font, "coins coins coins", size, box, TextAnchor::UpperLeft, true);
    ASSERT_EQ(layout.Lines().size(), 2u); // two words fit, the third goes down
    // The width equals that of the two words and their inner space, so the space at which the line
    // broke is not counted.
    EXPECT_NEAR(layout.Lines()[0].Width, Advance("coins coins", size), 0.01f);
    EXPECT_NEAR(layout.Height(), 2 * layout.LineHeight(), 0.01f);

    layout.Build(*font, "coins coins coins", size, box, TextAnchor::UpperLeft, false);
    EXPECT_EQ(layout.Lines().size(), 1u);

    // Explicit new lines, and a word longer than the box is cut inside.
    layout.Build(*font, "a\nb", size, box, TextAnchor::UpperLeft, true);
    EXPECT_EQ(layout.Lines().size(), 2u);
    // The text is three words long and each line holds at most one and a half. Two lines would do
    // only if both were filled exactly, so the cut between letters leaves a rest for a third.
    layout.Build(*font, "coinscoinscoins", size, {0, 0, oneWord * 1.5f, 400}, TextAnchor::UpperLeft, true);
    EXPECT_EQ(layout.Lines().size(), 3u);
    for (const TextLine& line : layout.Lines()) {
        EXPECT_LE(line.Width, oneWord * 1.5f + 0.01f);
    }
}

TEST_F(TextLayoutTest, AlignsLinesAndTheBlockInTheBox) {
    // Centred on the origin with y pointing up: x runs from -100 to 100 and y from -50 to 50.
    const UiRect box{-100, -50, 200, 100};
    const float width = Advance("42", 30.0f);
    // X is the left edge of the line and Top the upper edge of the text block, both in the box's
    // coordinates.
    struct Case {
        TextAnchor Anchor;
        float X;
        float Top;
    };
    // With a single line the block is exactly one line high, so this is also the block's height.
    const float h = font->LineHeight() * 30.0f / Font::BakeSize;
    // The width or height of the text is taken off on the side it is aligned to. LowerRight ends
    // at x 100, so it starts at 100 - width, and it rests on -50, so its top is -50 + h.
    const Case cases[] = {
        {TextAnchor::UpperLeft, -100, 50},
        {TextAnchor::MiddleCenter, -width / 2, h / 2},
        {TextAnchor::LowerRight, 100 - width, -50 + h},
    };
    for (const Case& c : cases) {
        layout.Build(*font, "42", 30.0f, box, c.Anchor, true);
        ASSERT_EQ(layout.Lines().size(), 1u);
        EXPECT_NEAR(layout.Lines()[0].X, c.X, 0.01f);
        // Glyphs sit below the block's top and above its bottom.
        for (const PlacedGlyph& g : layout.Glyphs()) {
            EXPECT_LE(g.Max.y, c.Top + 0.01f);
            EXPECT_GE(g.Min.y, c.Top - h - 0.01f);
            // The slack of 3 lets a glyph's box begin a little to the left of the line's start.
            EXPECT_GE(g.Min.x, c.X - 3.0f);
        }
    }
}

TEST_F(TextLayoutTest, DecodesUtf8AndReplacesBrokenBytes) {
    std::vector<char32_t> cps;
    // The literal is split after \xff because a hex escape takes in every hex digit that follows,
    // and the "a" would become part of it.
    DecodeUtf8("é€\xff"
               "a\xe2\x82",
               cps);
    // 0xFF can't occur in UTF-8 and becomes one replacement character, with decoding going on at
    // the very next byte. The two bytes at the end begin a three-byte character that is cut short,
    // and together they give one replacement, not two.
    EXPECT_EQ(cps, (std::vector<char32_t>{0xE9, 0x20AC, 0xFFFD, U'a', 0xFFFD}));
    // Characters outside the atlas draw as '?' rather than nothing.
    EXPECT_EQ(font->Glyph(0x20AC).Advance, font->Glyph(U'?').Advance);
}

// Fonts and pictures as asset files under a temporary asset root.
class UiAssets : public testing::Test {
protected:
    void SetUp() override {
        TestHarness::ResetWorld();
        // The process id keeps test runs going on at the same time out of each other's folders.
        root = std::filesystem::temp_directory_path() / ("sh_ui_assets_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left behind.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "fonts");
        std::filesystem::create_directories(root / "pictures");
        // From here on asset paths such as "fonts/Body.ttf" are looked up under the temporary
        // folder.
        Engine::Data::AssetDatabase::SetRoot(root.string());
        Engine::Render::RegisterTypes();
        // The unqualified call is the UI's own registration, next to the renderer's above it. The
        // scenes below name Text and Image as component types.
        RegisterTypes();
    }
    void TearDown() override {
        // The world is reset before the files it was loaded from are deleted.
        TestHarness::ResetWorld();
        std::filesystem::remove_all(root);
    }
    // The error, or "" with `loaded` set.
    std::string Load(const std::string& components) {
        // Each call builds a new scene, with the given components placed on a single object named
        // "Label".
        Engine::Scene* scene = Engine::SceneManager::CreateScene("Ui");
        const std::string text = R"({"objects": [{"name": "Label", "components": [)" + components + "]}]}";
        const Engine::Result<void> result = Engine::Data::LoadSceneText(text, "Ui.json", *scene);
        // A failed load leaves this null, so a scene from an earlier call can't be mistaken for
        // the result.
        loaded = result ? scene : nullptr;
        return result.Error();
    }
    std::filesystem::path root;
    Engine::Scene* loaded = nullptr;
};

TEST_F(UiAssets, FontsAndPicturesAreAssetsReadOnce) {
    std::filesystem::copy_file(Font::DefaultPath(), root / "fonts/Body.ttf");
    // A single RGBA pixel with a different value in each channel, so index 2 must read back as 30.
    const std::uint8_t pixels[] = {10, 20, 30, 255};
    ASSERT_TRUE(Engine::Render::WritePng((root / "pictures/dot.png").string(), 1, 1, pixels).Ok());
    ASSERT_EQ(Load(R"({"type": "Text", "_font": "fonts/Body.ttf", "_text": "hi"},
        {"type": "Text", "_font": "fonts/Body.ttf"}, {"type": "Text"},
        {"type": "Image", "_texture": "pictures/dot.png"})"),
              "");
    std::vector<Text*> texts;
    loaded->Find("Label")->GetComponents(texts);
    ASSERT_EQ(texts.size(), 3u);
    ASSERT_NE(texts[0]->GetFont(), nullptr);
    EXPECT_EQ(texts[0]->GetFont()->Path(), "fonts/Body.ttf");
    // The same pointer, not just an equal font: the second use of the path shares the asset
    // already loaded.
    EXPECT_EQ(texts[1]->GetFont(), texts[0]->GetFont());
    EXPECT_EQ(texts[2]->GetFont(), Font::Default()); // no font named: the default
    const Image* image = loaded->Find("Label")->GetComponent<Image>();
    ASSERT_NE(image->Texture(), nullptr);
    EXPECT_EQ(image->Texture()->Pixels().Pixels[2], 30);
    // Body.ttf and dot.png, each counted once. The default font used by the third text is not
    // among them.
    EXPECT_EQ(Engine::Data::AssetDatabase::LoadedCount(), 2);
}

// A reset frees fonts and pictures: their texture slots must not show the freed pixels, and a picture
// loaded again (possibly at the same address) must get a fresh copy.
TEST_F(UiAssets, AResetLeavesNoTextureSlotOnAFreedAsset) {
    using Engine::Data::AssetDatabase;
    std::filesystem::copy_file(Font::DefaultPath(), root / "fonts/Body.ttf");
    // Not const, because the first channel is changed below before the picture is written again.
    std::uint8_t pixels[] = {10, 20, 30, 255};
    ASSERT_TRUE(Engine::Render::WritePng((root / "pictures/dot.png").string(), 1, 1, pixels).Ok());
    CanvasSystem& canvases = CanvasSystem::Get();

    // Slots are plain numbers and can be kept across the reset, whereas the asset pointers would
    // dangle.
    const int fontSlot = AssetDatabase::Load<Font>("fonts/Body.ttf").Value()->TextureSlot();
    const int pictureSlot =
        canvases.TextureFor(*AssetDatabase::Load<Engine::Render::TextureAsset>("pictures/dot.png").Value());
    EXPECT_EQ(canvases.TextureAt(pictureSlot)->Pixels[0], 10);

    AssetDatabase::Reset();
    // The old number can still be asked for, but it now shows the white texture.
    EXPECT_EQ(canvases.TextureAt(fontSlot), canvases.TextureAt(CanvasSystem::WhiteTexture));

    // The same path with other contents: 99 instead of 10 tells a fresh copy from a stale one.
    pixels[0] = 99;
    ASSERT_TRUE(Engine::Render::WritePng((root / "pictures/dot.png").string(), 1, 1, pixels).Ok());
    const int reloaded =
        canvases.TextureFor(*AssetDatabase::Load<Engine::Render::TextureAsset>("pictures/dot.png").Value());
    // The old slot number is not handed out again for the reloaded picture.
    EXPECT_NE(reloaded, pictureSlot);
    EXPECT_EQ(canvases.TextureAt(reloaded)->Pixels[0], 99);
}

TEST_F(UiAssets, ABadFontOrPictureFailsTheLoadNamingTheField) {
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything loads it.
    std::ofstream(root / "fonts/Notes.ttf") << "not a font";
    std::ofstream(root / "pictures/notes.png") << "not a picture";
    const std::uint8_t pixels[] = {10, 20, 30, 255};
    // A valid picture, so when a Text names it as its font only the asset's type can be at fault.
    ASSERT_TRUE(Engine::Render::WritePng((root / "pictures/dot.png").string(), 1, 1, pixels).Ok());
    struct Case {
        const char* Component;
        const char* Expected;
    };
    // The rows cover a missing file, a file with the wrong contents, an absolute path, an asset of
    // another type and an unreadable picture. The absolute path's row stops before the reason,
    // which the substring search below allows.
    const Case cases[] = {
        {R"({"type": "Text", "_font": "fonts/Missing.ttf"})",
         "field 'Text._font': asset 'fonts/Missing.ttf' can't be loaded: fonts/Missing.ttf: file not found"},
        {R"({"type": "Text", "_font": "fonts/Notes.ttf"})",
         "field 'Text._font': asset 'fonts/Notes.ttf' can't be loaded: fonts/Notes.ttf: not a TrueType font"},
        {R"({"type": "Text", "_font": "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})",
         "field 'Text._font': asset '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf' can't be loaded"},
        {R"({"type": "Text", "_font": "pictures/dot.png"})",
         "field 'Text._font': asset 'pictures/dot.png' is of type TextureAsset, not Font"},
        {R"({"type": "Image", "_texture": "pictures/notes.png"})",
         "field 'Image._texture': asset 'pictures/notes.png' can't be loaded: pictures/notes.png: not a "
         "picture that can be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Component);
        // Looks for the expected text anywhere in the error, so more may stand around it. The
        // second Load is evaluated only when the check fails, to print the whole message.
        EXPECT_NE(Load(c.Component).find(std::string("Ui.json: object 'Label': ") + c.Expected),
                  std::string::npos)
            << Load(c.Component);
        EXPECT_EQ(loaded, nullptr);
    }
}

} // namespace
