// Interface tweens through the tween engine: anchored position, size, height, opacities, colour.
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "tests/engine/ui/UiFixture.h"

using namespace Engine::UI;

namespace {

// Checks that interface tweens move values over stepped time, stop at their targets and end when
// their component is destroyed. The fixture first builds the canvas world, which resets
// everything, and only then installs the tween service, so that the reset can't remove it. Tests
// start tweens on an element's components and advance them with fixed steps.
class UiTween : public UiTest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        TestHarness::InstallService(Engine::Tween::Install);
    }
};

TEST_F(UiTween, PropertiesReachTheirTargetsAndEndWithTheirComponent) {
    Engine::GameObject* o = Element("Panel", nullptr, {});
    auto& rect = Rect(o);
    auto* group = o->AddComponent<CanvasGroup>();
    auto* image = o->AddComponent<Image>();
    Tweens::AnchorPos(rect, {200, -100}, 1.0f).SetEase(Engine::Tween::Ease::Linear);
    Tweens::Height(rect, 300, 1.0f).SetEase(Engine::Tween::Ease::Linear);
    Tweens::Fade(*group, 0.0f, 1.0f).SetEase(Engine::Tween::Ease::Linear);
    Tweens::Color(*image, {0, 0, 1, 1}, 1.0f).SetEase(Engine::Tween::Ease::Linear);
    // Four steps of 0.125 make 0.5 s, half of each linear tween: x goes from 0 to 100 of 200,
    // height from 100 to 200 of 300, and alpha and red from 1 to 0.5.
    TestHarness::Step(4, 0.125f);
    EXPECT_NEAR(rect.AnchoredPosition().x, 100.0f, 1e-3f);
    EXPECT_NEAR(rect.SizeDelta().y, 200.0f, 1e-3f);
    EXPECT_NEAR(rect.SizeDelta().x, 100.0f, 1e-6f); // the width is left alone
    EXPECT_NEAR(group->Alpha(), 0.5f, 1e-3f);
    EXPECT_NEAR(image->Color().r, 0.5f, 1e-3f);
    TestHarness::Step(4, 0.125f);
    EXPECT_EQ(rect.AnchoredPosition(), glm::vec2(200, -100));
    EXPECT_EQ(group->Alpha(), 0.0f);

    Tweens::Fade(*image, 0.0f, 1.0f);
    // This tween targets the rect, not the image, so it must survive the image's removal and reach
    // its end within the 1.25 s stepped below.
    Tweens::SizeDelta(rect, {10, 10}, 1.0f);
    Engine::GameObject::DestroyImmediate(image);
    TestHarness::Step(10, 0.125f); // the fade ends silently with its image; the size goes on
    EXPECT_EQ(rect.SizeDelta(), glm::vec2(10, 10));
}

} // namespace
