#include "game/enemies/EffectsProcessor.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using Data::ElementEffect;
using Data::ElementType;
using Enemies::EffectsProcessor;

namespace {

ElementEffect Effect(ElementType element, float duration, float dps = 0.0f, bool immobilizing = false) {
    return {element, duration, dps, immobilizing};
}

// Takes the damage over time and writes down every hit.
struct Recorder final : Data::IDamagable {
    struct Hit {
        float Damage;
        ElementType Element;
    };
    std::vector<Hit> Hits;
    Data::IHealth& Target() override { std::abort(); }
    void TakeDamage(float damage, ElementType element) override { Hits.push_back({damage, element}); }
    void Heal(float) override {}
    void ApplyEffect(const ElementEffect&) override {}
};

// Every publication of the three streams and the hold flag, in order: "+Fire", "~Fire", "-Fire",
// "hold", "free".
struct Journal {
    explicit Journal(EffectsProcessor& p) {
        Keep(p.EffectAdded.Subscribe([this](const ElementEffect& e) { Add("+", e); }));
        Keep(p.EffectUpdated.Subscribe([this](const ElementEffect& e) { Add("~", e); }));
        Keep(p.EffectRemoved.Subscribe([this](const ElementEffect& e) { Add("-", e); }));
        Keep(p.ImmobilizationState.Subscribe([this](bool held) { Lines.push_back(held ? "hold" : "free"); }));
        Lines.clear(); // the flag's value at subscription
    }
    void Add(const char* what, const ElementEffect& e) {
        Lines.push_back(what + std::string(Data::ElementName(e.Element)));
        Last = e;
    }
    void Keep(Engine::Subscription s) { Subs.push_back(std::move(s)); }
    std::vector<std::string> Lines;
    ElementEffect Last;
    std::vector<Engine::Subscription> Subs;
};

using Lines = std::vector<std::string>;

TEST(EffectsProcessor, ARepeatedElementOnlyEverLengthensTheStoredEffect) {
    EffectsProcessor p;
    Journal j(p);
    p.ApplyEffect(Effect(ElementType::Fire, 3.0f, 4.0f));
    p.ProcessEffects(0.5f);
    p.ApplyEffect(Effect(ElementType::Fire, 1.0f, 99.0f, true)); // shorter, and its dps and hold are ignored
    ASSERT_EQ(p.Effects().size(), 1u);
    EXPECT_FLOAT_EQ(p.Effects()[0].Duration, 2.5f);
    EXPECT_FLOAT_EQ(p.Effects()[0].DamagePerSecond, 4.0f);
    EXPECT_FALSE(p.Effects()[0].IsImmobilizing);
    EXPECT_FLOAT_EQ(j.Last.Duration, 2.5f); // the refreshed record travels
    p.ApplyEffect(Effect(ElementType::Fire, 6.0f));
    EXPECT_FLOAT_EQ(p.Effects()[0].Duration, 6.0f);
    EXPECT_EQ(j.Lines, (Lines{"+Fire", "~Fire", "~Fire"}));
    EXPECT_FALSE(p.ImmobilizationState.Value());
}

TEST(EffectsProcessor, TheHoldLastsWhileAnyImmobilisingEffectIsOn) {
    EffectsProcessor p;
    Journal j(p);
    p.ApplyEffect(Effect(ElementType::Electricity, 1.0f, 0.0f, true));
    p.ApplyEffect(Effect(ElementType::Water, 2.0f, 0.0f, true));
    p.ApplyEffect(Effect(ElementType::Fire, 3.0f));
    p.ProcessEffects(1.0f); // electricity runs out
    EXPECT_TRUE(p.ImmobilizationState.Value());
    p.RemoveEffectOfElement(ElementType::Water);
    EXPECT_FALSE(p.ImmobilizationState.Value());
    EXPECT_EQ(j.Lines, (Lines{"hold", "+Electricity", "+Water", "+Fire", "-Electricity", "free", "-Water"}));
    EXPECT_TRUE(p.HasEffect(ElementType::Fire));
    EXPECT_FALSE(p.HasEffect(ElementType::Water));
    // Gone elements come back as new.
    p.ApplyEffect(Effect(ElementType::Water, 1.0f));
    EXPECT_EQ(j.Lines.back(), "+Water");
}

TEST(EffectsProcessor, RemovalsNotifyTheLastAddedFirst) {
    EffectsProcessor p;
    Journal j(p);
    p.RemoveAllEffects(); // empty: nothing published
    EXPECT_TRUE(j.Lines.empty());
    p.ApplyEffect(Effect(ElementType::Fire, 1.0f));
    p.ApplyEffect(Effect(ElementType::Water, 1.0f));
    p.ApplyEffect(Effect(ElementType::Dark, 1.0f));
    p.ApplyEffect(Effect(ElementType::Green, 5.0f));
    j.Lines.clear();
    p.ProcessEffects(1.0f);
    EXPECT_EQ(j.Lines, (Lines{"-Dark", "-Water", "-Fire"}));
    p.ApplyEffect(Effect(ElementType::Red, 1.0f));
    j.Lines.clear();
    p.RemoveAllEffects();
    EXPECT_EQ(j.Lines, (Lines{"-Red", "-Green"}));
    EXPECT_TRUE(p.Effects().empty());
}

TEST(EffectsProcessor, DamageGoesInOrderOfAdditionAndOnlyFromLivingEffectsWithPositiveDamage) {
    Recorder target;
    EffectsProcessor p(target);
    p.ApplyEffect(Effect(ElementType::Fire, 5.0f, 10.0f));
    p.ApplyEffect(Effect(ElementType::Water, 5.0f, 0.0f));  // no damage
    p.ApplyEffect(Effect(ElementType::Green, 5.0f, -3.0f)); // no healing either
    p.ApplyEffect(Effect(ElementType::Dark, 0.1f, 50.0f));  // expires in this call
    p.ApplyEffect(Effect(ElementType::Red, 0.0f, 50.0f));   // expired on arrival
    p.ApplyEffect(Effect(ElementType::Electricity, 5.0f, 2.0f));
    p.ProcessEffects(0.25f);
    ASSERT_EQ(target.Hits.size(), 2u);
    EXPECT_FLOAT_EQ(target.Hits[0].Damage, 2.5f);
    EXPECT_EQ(target.Hits[0].Element, ElementType::Fire);
    EXPECT_FLOAT_EQ(target.Hits[1].Damage, 0.5f);
    EXPECT_EQ(target.Hits[1].Element, ElementType::Electricity);
    EXPECT_FALSE(p.HasEffect(ElementType::Red));

    // Without a target the same effects count down and publish, and hurt nobody.
    EffectsProcessor alone;
    Journal j(alone);
    alone.ApplyEffect(Effect(ElementType::Fire, 0.5f, 10.0f));
    alone.ProcessEffects(0.5f);
    EXPECT_EQ(j.Lines, (Lines{"+Fire", "-Fire"}));
}

// A subscriber that removes other effects during the expiry walk leaves the walk on the list.
TEST(EffectsProcessor, SubscribersMayRemoveEarlierEffectsDuringTheExpiryWalk) {
    Recorder target;
    EffectsProcessor p(target);
    Journal j(p);
    auto sub = p.EffectRemoved.Subscribe([&](const ElementEffect& e) {
        if (e.Element == ElementType::Dark) {
            p.RemoveEffectOfElement(ElementType::Fire);
            p.RemoveEffectOfElement(ElementType::Water);
        }
    });
    p.ApplyEffect(Effect(ElementType::Fire, 5.0f, 1.0f));
    p.ApplyEffect(Effect(ElementType::Water, 5.0f, 1.0f));
    p.ApplyEffect(Effect(ElementType::Green, 5.0f, 1.0f));
    p.ApplyEffect(Effect(ElementType::Dark, 0.1f));
    j.Lines.clear();
    p.ProcessEffects(0.5f);
    EXPECT_EQ(j.Lines, (Lines{"-Dark", "-Fire", "-Water"}));
    ASSERT_EQ(p.Effects().size(), 1u);
    EXPECT_FLOAT_EQ(p.Effects()[0].Duration, 4.5f); // counted down exactly once
    ASSERT_EQ(target.Hits.size(), 1u);
    EXPECT_EQ(target.Hits[0].Element, ElementType::Green);
}

// The owner may go while the processor publishes (a kill that destroys the enemy at once).
TEST(EffectsProcessor, AnOwnerDestroyedByASubscriberStopsEveryWalk) {
    struct Case {
        const char* Name;
        void (*Run)(EffectsProcessor&);
    };
    const Case cases[] = {
        {"expiry", [](EffectsProcessor& p) { p.ProcessEffects(1.0f); }},
        {"remove all", [](EffectsProcessor& p) { p.RemoveAllEffects(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto p = std::make_unique<EffectsProcessor>();
        p->ApplyEffect(Effect(ElementType::Fire, 0.5f, 0.0f, true));
        p->ApplyEffect(Effect(ElementType::Water, 0.5f));
        int removed = 0;
        auto sub = p->EffectRemoved.Subscribe([&](const ElementEffect&) {
            ++removed;
            p.reset();
        });
        c.Run(*p);
        EXPECT_EQ(removed, 1);
        EXPECT_EQ(p, nullptr);
    }
    // Also from the damage walk, through the target.
    struct Killer final : Data::IDamagable {
        std::unique_ptr<EffectsProcessor>* Owner = nullptr;
        int Hits = 0;
        Data::IHealth& Target() override { std::abort(); }
        void TakeDamage(float, ElementType) override {
            ++Hits;
            Owner->reset();
        }
        void Heal(float) override {}
        void ApplyEffect(const ElementEffect&) override {}
    } killer;
    auto p = std::make_unique<EffectsProcessor>(killer);
    killer.Owner = &p;
    p->ApplyEffect(Effect(ElementType::Fire, 5.0f, 1.0f));
    p->ApplyEffect(Effect(ElementType::Water, 5.0f, 1.0f));
    p->ProcessEffects(0.1f);
    EXPECT_EQ(killer.Hits, 1);
}

} // namespace
