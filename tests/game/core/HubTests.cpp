/*
 * Checks how the Hub's signals reach their subscribers when fired through SignalExt: at once, in
 * subscription order, with their payload, and no longer after the subscription is disposed. A
 * handler may fire another signal, which is then delivered in full before the first one continues.
 * The signals are static members shared by the tests, while the handlers capture locals by
 * reference, so a subscription must not outlive its test.
 */
#include "game/core/Hub.h"
#include "game/core/SignalExt.h"
#include "tests/support/HubRecorder.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using Data::Hub;
using SignalsFramework::SignalExt;

// The lobby-transition chain publishes LoadLevel from inside RequestLobbyTransition's delivery;
// the nested event must complete before the outer delivery moves on.
TEST(Hub, ChainedPublishIsDeliveredNestedAndInOrder) {
    std::vector<std::string> calls;
    Engine::DisposableGroup group;
    Hub::RequestLobbyTransition.Subscribe([&] { calls.push_back("progress handler"); }).AddTo(group);
    Hub::RequestLobbyTransition
        .Subscribe([&] {
            calls.push_back("spawner");
            // Fire returns only when the LoadLevel handler has run, so "load level" is recorded
            // ahead of "lobby" although it was subscribed last.
            SignalExt::Fire(Hub::LoadLevel);
        })
        .AddTo(group);
    Hub::RequestLobbyTransition.Subscribe([&] { calls.push_back("lobby"); }).AddTo(group);
    Hub::LoadLevel.Subscribe([&] { calls.push_back("load level"); }).AddTo(group);

    SignalExt::Fire(Hub::RequestLobbyTransition);
    EXPECT_EQ(calls, (std::vector<std::string>{"progress handler", "spawner", "load level", "lobby"}));

    // One call ends all four subscriptions, the nested one included.
    group.Dispose();
    calls.clear();
    SignalExt::Fire(Hub::RequestLobbyTransition);
    EXPECT_TRUE(calls.empty());
}

TEST(Hub, FireWithDataDeliversThePayload) {
    std::vector<std::int64_t> seen;
    std::string power;
    auto a = Hub::SoftCurrencyChanged.Subscribe([&](std::int64_t v) { seen.push_back(v); });
    auto b = Hub::PlayerActivatedPower.Subscribe([&](const std::string& id) { power = id; });
    // The int literal arrives as a 64-bit value, and below the character literal arrives as a
    // std::string.
    SignalExt::Fire(Hub::SoftCurrencyChanged, 250);
    SignalExt::Fire(Hub::PlayerActivatedPower, "fire");
    EXPECT_EQ(seen, (std::vector<std::int64_t>{250}));
    EXPECT_EQ(power, "fire");
    // Events nobody listens to publish without effect.
    SignalExt::Fire(Hub::CoinFlightComplete);
    SignalExt::Fire(Hub::Cleanup);
}

TEST(Hub, RecorderSeesEveryEventInPublishingOrder) {
    TestHarness::HubRecorder recorder;
    // The recorder exists before this handler, so it notes EnemyAttack before the nested
    // LevelFailed.
    auto chain = Hub::EnemyAttack.Subscribe([] { SignalExt::Fire(Hub::LevelFailed); });
    SignalExt::Fire(Hub::LevelStarted);
    SignalExt::Fire(Hub::EnemyAttack);
    SignalExt::Fire(Hub::ToggleLab, true);
    EXPECT_EQ(recorder.Events(),
              (std::vector<std::string>{"LevelStarted", "EnemyAttack", "LevelFailed", "ToggleLab"}));
}
