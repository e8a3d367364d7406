/*
 * Builds the world that interface tests run in: a scene with a root object carrying a Canvas, and
 * child elements placed by anchors, pivot, position and size. Begin has to run before Element,
 * which needs the scene and the root; SetUp does so with a 1080 by 1920 screen, and a derived
 * fixture can call Begin itself for another size.
 */
#pragma once
// A fresh world with a canvas on a chosen screen size, and a builder for elements under it.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

namespace UiTest {

// The defaults describe a 100 by 100 element centred on its parent, so a test can pass {} when
// placement doesn't matter.
struct Placement {
    glm::vec2 AnchorMin{0.5f};
    glm::vec2 AnchorMax{0.5f};
    glm::vec2 Pivot{0.5f};
    glm::vec2 Position{0.0f};
    glm::vec2 Size{100.0f};
};

class UiFixture : public testing::Test {
protected:
    void SetUp() override { Begin(1080, 1920); }
    void TearDown() override { TestHarness::ResetWorld(); }

    // Starts by resetting the world, so it can be called again within a test; pointers to earlier
    // objects must not be used afterwards.
    void Begin(int width, int height) {
        TestHarness::ResetWorld();
        Engine::Platform::Screen::SetSize(width, height);
        scene = Engine::SceneManager::CreateScene("Ui");
        root = Engine::GameObject::Create("Canvas", scene);
        canvas = root->AddComponent<Engine::UI::Canvas>();
        root->AddComponent<Engine::UI::RectTransform>();
    }

    Engine::GameObject* Element(const char* name, Engine::GameObject* parent, const Placement& p) {
        Engine::GameObject* o = Engine::GameObject::Create(name, scene);
        // A null parent means the canvas root, so elements always end up under the canvas.
        o->GetTransform().SetParent(&(parent != nullptr ? parent : root)->GetTransform(), false);
        auto* rect = o->AddComponent<Engine::UI::RectTransform>();
        rect->SetAnchors(p.AnchorMin, p.AnchorMax);
        rect->SetPivot(p.Pivot);
        rect->SetAnchoredPosition(p.Position);
        rect->SetSizeDelta(p.Size);
        return o;
    }
    static Engine::UI::RectTransform& Rect(Engine::GameObject* o) {
        return *o->GetComponent<Engine::UI::RectTransform>();
    }

    Engine::Scene* scene = nullptr;
    Engine::GameObject* root = nullptr;
    Engine::UI::Canvas* canvas = nullptr;
};

} // namespace UiTest
