// Pointer routing: topmost target, groups, interactable buttons, click on release over the same target.
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "tests/engine/ui/UiFixture.h"

#include <string>
#include <vector>

using namespace Engine::UI;
using UiTest::Placement;

namespace {

// Records every event it gets, with the record's fields.
class Recorder : public Engine::Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    // The three handlers differ only in the word they pass on, so the order of entries in Events
    // is the order in which the calls arrived.
    void OnPointerDown(const PointerEventData& e) override { Log("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Log("up", e); }
    void OnPointerClick(const PointerEventData& e) override { Log("click", e); }
    std::vector<std::string> Events;
    // Overwritten by each event, so after a tap it holds the record of the last call only.
    PointerEventData Last;

private:
    void Log(const char* what, const PointerEventData& e) {
        // The owner's name goes in front, as in "Front:down", so lists merged from several
        // recorders still show who got what.
        Events.push_back(Owner().Name() + ":" + what);
        Last = e;
    }
};

// Fixture for driving an EventSystem by hand. Target builds objects that can be hit and that
// record, Tap or direct calls on the system feed pointers in, and All or a single recorder gives
// the result to compare.
class Events : public UiTest::UiFixture {
protected:
    void SetUp() override {
        // The base goes first because the scene used on the next line comes from it.
        UiFixture::SetUp();
        system = Engine::GameObject::Create("EventSystem", scene)->AddComponent<EventSystem>();
    }
    // A full-screen target drawn first, under everything else.
    Engine::GameObject* Target(const char* name, Engine::GameObject* parent, const Placement& p) {
        // The Image gives the pointer something to hit and the Recorder handles the event.
        // Recorders are stored in creation order, so recorders[0] is the first target a test
        // makes.
        Engine::GameObject* o = Element(name, parent, p);
        o->AddComponent<Image>();
        recorders.push_back(o->AddComponent<Recorder>());
        return o;
    }
    // Joins the lists recorder by recorder in creation order, not in time order. A target that got
    // nothing adds nothing, so an exact match also proves that the others stayed silent.
    std::vector<std::string> All() const {
        std::vector<std::string> out;
        for (const Recorder* r : recorders) {
            out.insert(out.end(), r->Events.begin(), r->Events.end());
        }
        return out;
    }
    // Press and release at one point with pointer 0, without a move between them.
    void Tap(glm::vec2 at) {
        system->Press(0, at);
        system->Release(0, at);
    }

    EventSystem* system = nullptr;
    // Plain pointers to components that belong to their game objects. They dangle once an object
    // is destroyed.
    std::vector<Recorder*> recorders;
    const Placement full{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};
    // Both anchors sit in the parent's middle with a size of 400 by 400. On a 1080x1920 screen
    // that covers x 340 to 740 and y 760 to 1160, so {540, 960} hits it and {50, 50} misses.
    const Placement centre{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400}};
};

TEST_F(Events, TopmostTargetWinsAndLaterSiblingsAreOnTop) {
    Target("Back", nullptr, full);
    Target("Front", nullptr, centre);
    Tap({540, 960});
    EXPECT_EQ(All(), (std::vector<std::string>{"Front:down", "Front:up", "Front:click"}));
    Tap({50, 50});
    // Looks at Back alone, since Front still holds its three events from the first tap.
    EXPECT_EQ(recorders[0]->Events, (std::vector<std::string>{"Back:down", "Back:up", "Back:click"}));

    // Moving Front behind Back hands the centre to Back.
    recorders[1]->Owner().GetTransform().SetSiblingIndex(0);
    // Without this the three events of the earlier tap would remain and the count below would be
    // 6.
    recorders[0]->Events.clear();
    Tap({540, 960});
    EXPECT_EQ(recorders[0]->Events.size(), 3u);
}

TEST_F(Events, EventRecordCarriesPointerIdPositionAndPressPosition) {
    Recorder* r = Target("Card", nullptr, centre)->GetComponent<Recorder>();
    // A pointer id other than 0 and a release point away from the press point, both inside the
    // card, so that a default or mixed-up field would show.
    system->Press(3, {500, 900});
    system->Move(3, {560, 980});
    system->Release(3, {560, 980});
    EXPECT_EQ(r->Last.PointerId, 3);
    EXPECT_EQ(r->Last.Position, glm::vec2(560, 980));
    EXPECT_EQ(r->Last.PressPosition, glm::vec2(500, 900));
}

TEST_F(Events, ClickNeedsTheReleaseOverTheSameTarget) {
    // The two halves meet at x 540 on a 1080 wide screen, so x 100 is over Left and x 900 over
    // Right.
    Target("Left", nullptr, {{0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Target("Right", nullptr, {{0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    system->Press(0, {100, 100});
    system->Release(0, {900, 100}); // dragged off onto another target
    // The up goes to the target that was pressed, although the pointer is over Right by then.
    // Right gets neither an up nor a click.
    EXPECT_EQ(All(), (std::vector<std::string>{"Left:down", "Left:up"}));

    // Off and back again still clicks.
    recorders[0]->Events.clear();
    system->Press(0, {100, 100});
    system->Move(0, {900, 100});
    // Only where the release lands counts, not the path to it or the exact press point.
    system->Release(0, {120, 110});
    EXPECT_EQ(recorders[0]->Events, (std::vector<std::string>{"Left:down", "Left:up", "Left:click"}));

    // A cancelled pointer (focus lost) lifts without clicking.
    recorders[0]->Events.clear();
    system->Press(1, {100, 100});
    system->Cancel(1);
    EXPECT_EQ(recorders[0]->Events, (std::vector<std::string>{"Left:down", "Left:up"}));
}

TEST_F(Events, GroupThatDoesNotBlockTouchesLetsThemThrough) {
    Target("Back", nullptr, full);
    Engine::GameObject* overlay = Target("Overlay", nullptr, full);
    // The group covers the overlay's own image as well as the child below it.
    auto* group = overlay->AddComponent<CanvasGroup>();
    Engine::GameObject* child = Target("Child", overlay, centre);
    (void)child;

    Tap({540, 960});
    EXPECT_EQ(recorders[2]->Events.size(), 3u); // the child, on top, while the group blocks

    group->SetBlocksRaycasts(false);
    for (Recorder* r : recorders) {
        r->Events.clear();
    }
    Tap({540, 960});
    EXPECT_EQ(All(), (std::vector<std::string>{"Back:down", "Back:up", "Back:click"}));

    // A target that isn't a raycast target is passed over too.
    group->SetBlocksRaycasts(true);
    // Both images must be switched off: with the child alone passed over, the overlay behind it
    // would still take the touch. Blocking is on again, so only these flags can explain the
    // result.
    overlay->GetComponent<Image>()->SetRaycastTarget(false);
    recorders[2]->Owner().GetComponent<Image>()->SetRaycastTarget(false);
    recorders[0]->Events.clear();
    Tap({540, 960});
    EXPECT_EQ(recorders[0]->Events.size(), 3u);
}

TEST_F(Events, NonInteractableButtonSwallowsTheTouchWithoutClicking) {
    Target("Back", nullptr, full);
    // Made with Element, not Target, so the button has no recorder and recorders[0] is Back.
    Engine::GameObject* o = Element("Button", nullptr, centre);
    auto* image = o->AddComponent<Image>();
    auto* button = o->AddComponent<Button>();
    int clicks = 0;
    auto subscription = button->OnClick().Subscribe([&] { ++clicks; });

    // Pressed and released in separate steps so that the state in between can be checked.
    system->Press(0, {540, 960});
    EXPECT_TRUE(button->IsPressed());
    EXPECT_NE(image->Tint(), glm::vec4(1.0f)); // pressed look
    system->Release(0, {540, 960});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(image->Tint(), glm::vec4(1.0f));

    button->SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // Had the disabled button been skipped by the raycast, Back would have three events here.
    EXPECT_TRUE(recorders[0]->Events.empty()); // the button still took the touch
    EXPECT_EQ(image->Tint().a, 0.5f);          // disabled look

    // A group above that is not interactable disables it as well.
    button->SetInteractable(true);
    // The button's own flag was just set to true, so the false below comes from the group alone.
    root->AddComponent<CanvasGroup>()->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
}

TEST_F(Events, HandlersOnAncestorsAndTargetsGoneMidPress) {
    Engine::GameObject* card = Target("Card", nullptr, centre);
    // A 50 by 50 box in the card's middle, so the tap at {540, 960} lands on the icon and not
    // directly on the card.
    Engine::GameObject* icon =
        Element("Icon", card, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50}});
    icon->AddComponent<Image>(); // no handler of its own: the card gets the events
    Tap({540, 960});
    EXPECT_EQ(recorders[0]->Events, (std::vector<std::string>{"Card:down", "Card:up", "Card:click"}));

    recorders[0]->Events.clear();
    system->Press(0, {540, 960});
    // The recorder is freed with the card, so the pointer to it is dropped first.
    recorders.clear();
    Engine::GameObject::DestroyImmediate(card);
    system->Release(0, {540, 960}); // nothing to call; must not touch the freed card
    // The icon was the card's child and is gone too, which leaves nothing under the point.
    EXPECT_EQ(system->RaycastTop({540, 960}), nullptr);
}

TEST_F(Events, InactiveObjectsAndInputBlocksTakeNoTouches) {
    Engine::GameObject* card = Target("Card", nullptr, centre);
    card->SetActive(false);
    Tap({540, 960});
    card->SetActive(true);
    // The block is set through a static call and not on this fixture's system, so it is paired
    // with the removal below.
    EventSystem::AddInputBlock();
    Tap({540, 960});
    EventSystem::RemoveInputBlock();
    EXPECT_TRUE(recorders[0]->Events.empty());
    Tap({540, 960});
    // Exactly three events: the last tap got through, and neither of the earlier two was delivered
    // late.
    EXPECT_EQ(recorders[0]->Events.size(), 3u);
}

} // namespace
