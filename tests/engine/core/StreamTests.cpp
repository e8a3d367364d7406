/*
 * Checks how streams deliver values and how subscriptions end, above all when handlers change the
 * stream that is calling them. Publish calls the handlers directly and in order, so a handler may
 * publish again, subscribe, dispose or even destroy the stream while a delivery is on the stack. A
 * subscription lasts as long as its handle, which is why the tests keep handles in locals, vectors
 * or a DisposableGroup. Nested deliveries run to their end first, and slots of disposed
 * subscribers are cleared once the outermost one finishes.
 */
#include "engine/core/Stream.h"

#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

using Engine::DisposableGroup;
using Engine::Stream;
using Engine::Subscription;
using Engine::Unit;
using Engine::ValueStream;

TEST(Stream, DeliversSynchronouslyInSubscriptionOrder) {
    Stream<int> s;
    std::vector<std::string> calls;
    auto a = s.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = s.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    s.Publish(1);
    s.Publish(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
}

TEST(Stream, UnitStreamAcceptsHandlersWithoutArguments) {
    Stream<Unit> s;
    int n = 0;
    auto sub = s.Subscribe([&] { ++n; });
    s.Publish();
    s.Publish(Unit{});
    EXPECT_EQ(n, 2);
}

TEST(Stream, NestedPublishCompletesBeforeOuterContinues) {
    Stream<int> outer;
    Stream<int> inner;
    std::vector<std::string> calls;
    auto i1 = inner.Subscribe([&](int) { calls.push_back("inner"); });
    auto o1 = outer.Subscribe([&](int) {
        calls.push_back("outer1");
        inner.Publish(0);
    });
    auto o2 = outer.Subscribe([&](int) { calls.push_back("outer2"); });
    outer.Publish(0);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer1", "inner", "outer2"}));
}

TEST(Stream, SameStreamReentrantPublish) {
    Stream<int> s;
    std::vector<int> seen;
    auto a = s.Subscribe([&](int v) {
        seen.push_back(v);
        if (v == 1) {
            s.Publish(2);
        }
    });
    auto b = s.Subscribe([&](int v) { seen.push_back(v * 10); });
    s.Publish(1);
    // The first handler publishes 2 while 1 is still being delivered, so the second handler sees 2
    // (as 20) before 1 (as 10).
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 20, 10}));
}

TEST(Stream, SubscriberAddedDuringDeliveryWaitsForTheNext) {
    Stream<int> s;
    std::vector<Subscription> late;
    int lateCalls = 0;
    // Each delivery adds one more subscriber, and its handle goes into a vector outside the
    // handler; a local handle would end the subscription on return.
    auto a = s.Subscribe([&](int) { late.push_back(s.Subscribe([&](int) { ++lateCalls; })); });
    s.Publish(0);
    EXPECT_EQ(lateCalls, 0);
    s.Publish(0);
    EXPECT_EQ(lateCalls, 1); // the one added during the first delivery; the second waits again
}

TEST(Stream, SubscriberDisposedDuringDeliveryIsNotCalledAfterwards) {
    Stream<int> s;
    Subscription second;
    int secondCalls = 0;
    // Captures the handle by reference because it is filled in only on the next line. The second
    // publish disposes it again, which does nothing.
    auto first = s.Subscribe([&](int) { second.Dispose(); });
    second = s.Subscribe([&](int) { ++secondCalls; });
    s.Publish(0);
    s.Publish(0);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(s.SubscriberCount(), 1u);
}

TEST(Stream, HandlerMayDisposeItselfAndItsOwnerState) {
    Stream<int> s;
    // The handle sits on the heap so that the handler can destroy it from inside its own call.
    auto owner = std::make_unique<Subscription>();
    int calls = 0;
    *owner = s.Subscribe([&](int) {
        ++calls;
        owner.reset(); // destroys the handle of the running handler
    });
    s.Publish(0);
    s.Publish(0);
    EXPECT_EQ(calls, 1);
}

TEST(Stream, StreamDestroyedByItsOwnHandlerStopsDelivery) {
    auto s = std::make_unique<Stream<int>>();
    int after = 0;
    // Destroys the stream while its Publish is still running; that call must return without
    // reaching the second handler.
    auto a = s->Subscribe([&](int) { s.reset(); });
    auto b = s->Subscribe([&](int) { ++after; });
    s->Publish(0);
    EXPECT_EQ(after, 0);
    a.Dispose(); // the stream is gone: disposing is harmless
    b.Dispose();
}

TEST(Subscription, DisposeTwiceAndMoveAreHarmless) {
    Stream<int> s;
    int n = 0;
    Subscription sub = s.Subscribe([&](int) { ++n; });
    Subscription moved = std::move(sub);
    // Disposing the moved-from handle must not touch the subscription, which now belongs to the
    // other one.
    sub.Dispose();
    EXPECT_TRUE(moved.IsActive());
    s.Publish(0);
    moved.Dispose();
    moved.Dispose();
    s.Publish(0);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(moved.IsActive());
}

TEST(Subscription, DroppedHandleEndsTheSubscription) {
    Stream<int> s;
    int n = 0;
    {
        auto sub = s.Subscribe([&](int) { ++n; });
    }
    s.Publish(0);
    EXPECT_EQ(n, 0);
}

TEST(DisposableGroup, EndsAllAndRefusesLateAdditions) {
    Stream<int> s;
    int n = 0;
    DisposableGroup group;
    // Subscribe returns a temporary here; without AddTo handing it to the group, the subscription
    // would end with this statement.
    s.Subscribe([&](int) { ++n; }).AddTo(group);
    s.Subscribe([&](int) { ++n; }).AddTo(group);
    s.Publish(0);
    EXPECT_EQ(n, 2);
    group.Dispose();
    s.Publish(0);
    EXPECT_EQ(n, 2);
    // A disposed group stays closed: it ends the late subscription at once, so the count stays at
    // 2.
    s.Subscribe([&](int) { ++n; }).AddTo(group);
    s.Publish(0);
    EXPECT_EQ(n, 2);
    group.Dispose();
}

TEST(DisposableGroup, ClearKeepsAccepting) {
    Stream<int> s;
    int n = 0;
    DisposableGroup group;
    s.Subscribe([&](int) { ++n; }).AddTo(group);
    // Unlike Dispose, this ends the held subscription but leaves the group open, so only the
    // handler added afterwards counts.
    group.Clear();
    s.Subscribe([&](int) { ++n; }).AddTo(group);
    s.Publish(0);
    EXPECT_EQ(n, 1);
}

TEST(ValueStream, GivesCurrentValueThenOnlyChanges) {
    ValueStream<int> v(3);
    std::vector<int> seen;
    // Subscribing delivers the current 3 at once. Setting 3 again and the second 4 are no changes,
    // which leaves 3, 4, 5.
    auto sub = v.Subscribe([&](int x) { seen.push_back(x); });
    v.SetValue(3);
    v.SetValue(4);
    v.SetValue(4);
    v.SetValue(5);
    EXPECT_EQ(seen, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(v.Value(), 5);
}

TEST(Stream, ManySubscribeDisposeCyclesDoNotGrowWithoutBound) {
    Stream<int> s;
    for (int i = 0; i < 10000; ++i) {
        // The handle dies at the end of each pass, so every subscription is ended before the next
        // one is made.
        auto sub = s.Subscribe([](int) {});
    }
    EXPECT_EQ(s.SubscriberCount(), 0u);
    int n = 0;
    auto keep = s.Subscribe([&](int) { ++n; });
    s.Publish(0);
    EXPECT_EQ(n, 1);
}

TEST(Stream, AThrowingHandlerLeavesTheStreamUsable) {
    Stream<int> s;
    int later = 0;
    Subscription disposed = s.Subscribe([](int) {});
    disposed.Dispose();
    auto thrower = s.Subscribe([](int v) {
        if (v == 1) {
            throw std::runtime_error("handler failed");
        }
    });
    auto counter = s.Subscribe([&](int) { ++later; });
    EXPECT_THROW(s.Publish(1), std::runtime_error);
    s.Publish(2); // nested-delivery bookkeeping was restored by the unwind
    s.Publish(3);
    // The throw for 1 cut that delivery off before this handler; only 2 and 3 reached it.
    EXPECT_EQ(later, 2);
    // Throwing does not unsubscribe: the thrower still counts, and only the one disposed at the
    // start is gone.
    EXPECT_EQ(s.SubscriberCount(), 2u);
}

// A handler disposes a subscriber, then publishes again on the same stream. Whichever delivery
// passes the disposed slot, the outermost one must sweep it, or the handler and what it holds stay
// alive until a later subscribe happens to need room.
TEST(Stream, NestedPublishAfterADisposeSweepsTheSlotOnceDeliveryEnds) {
    for (const bool disposeEarlier : {true, false}) {
        SCOPED_TRACE(disposeEarlier ? "disposes an earlier subscriber" : "disposes a later subscriber");
        Stream<int> s;
        // Its use count shows whether the victim's handler still exists: 2 while the stream holds
        // the handler with its copy, 1 once it is destroyed.
        auto held = std::make_shared<int>(0);
        std::vector<std::string> calls;
        Subscription victim;
        // Wrapped in a lambda so the victim can be subscribed before or after the killer, which
        // puts its slot on either side of the running handler.
        auto subscribeVictim = [&] {
            victim = s.Subscribe([&calls, held](int v) { calls.push_back("victim" + std::to_string(v)); });
        };
        if (disposeEarlier) {
            subscribeVictim();
        }
        auto killer = s.Subscribe([&](int v) {
            calls.push_back("killer" + std::to_string(v));
            if (v == 1) {
                victim.Dispose();
                s.Publish(2);
            }
        });
        if (!disposeEarlier) {
            subscribeVictim();
        }
        auto last = s.Subscribe([&](int v) { calls.push_back("last" + std::to_string(v)); });

        s.Publish(1);
        // The nested delivery of 2 finishes before the outer one hands 1 to the last subscriber. A
        // victim placed later is disposed before its turn and never appears.
        const std::vector<std::string> expected =
            disposeEarlier ? std::vector<std::string>{"victim1", "killer1", "killer2", "last2", "last1"}
                           : std::vector<std::string>{"killer1", "killer2", "last2", "last1"};
        EXPECT_EQ(calls, expected);
        EXPECT_EQ(s.SubscriberCount(), 2u);
        EXPECT_EQ(held.use_count(), 1) << "the disposed handler was not swept";

        calls.clear();
        s.Publish(3);
        EXPECT_EQ(calls, (std::vector<std::string>{"killer3", "last3"}));
    }
}

// A handler disposes one subscriber and adds another while the slot list has no spare room. The
// newcomer waits for the next delivery, and nobody else is skipped or called twice. Every list
// length from 1 to 9 is tried, so some of them are full whatever the growth policy.
TEST(Stream, DisposeAndSubscribeInAHandlerWhileTheSlotListIsFull) {
    for (int others = 1; others <= 9; ++others) {
        // With one other subscriber both indices are 0, and the set folds them into a single run.
        for (const int victimIndex : std::set<int>{0, others - 1}) {
            SCOPED_TRACE("others " + std::to_string(others) + ", victim " + std::to_string(victimIndex));
            Stream<int> s;
            std::vector<int> calls(static_cast<std::size_t>(others), 0);
            std::vector<Subscription> subs;
            int newcomerCalls = 0;
            Subscription newcomer;
            bool acted = false;
            // The acting handler sits in the middle of the list.
            for (int i = 0; i < others; ++i) {
                subs.push_back(s.Subscribe([&calls, i](int) { ++calls[static_cast<std::size_t>(i)]; }));
                if (i == others / 2) {
                    subs.push_back(s.Subscribe([&](int) {
                        // Acts only once; a second round would replace the newcomer's handle and
                        // so end the subscription whose call is checked below.
                        if (!acted) {
                            acted = true;
                            // The acting handler's own handle follows the one at others / 2, so
                            // later victims sit one place further on. With 4 others, the acting
                            // handle is at 3 and victim 3 is at 4.
                            subs[static_cast<std::size_t>(victimIndex + (victimIndex > others / 2 ? 1 : 0))]
                                .Dispose();
                            newcomer = s.Subscribe([&](int) { ++newcomerCalls; });
                        }
                    }));
                }
            }
            s.Publish(0);
            EXPECT_EQ(newcomerCalls, 0);
            for (int i = 0; i < others; ++i) {
                // A victim up to the middle has its turn before the acting handler disposes it and
                // is called once. With 4 others, victim 0 gets one call and victim 3 none.
                const bool victimRanFirst = i == victimIndex && victimIndex <= others / 2;
                EXPECT_EQ(calls[static_cast<std::size_t>(i)], i != victimIndex || victimRanFirst ? 1 : 0)
                    << "subscriber " << i;
            }
            s.Publish(0);
            EXPECT_EQ(newcomerCalls, 1);
            // The total is the same as after the first publish, so the disposed victim was not
            // called again.
            EXPECT_EQ(calls[static_cast<std::size_t>(victimIndex)], victimIndex <= others / 2 ? 1 : 0);
            // The others plus the acting handler and the newcomer, less the victim.
            EXPECT_EQ(s.SubscriberCount(), static_cast<std::size_t>(others) + 1);
        }
    }
}
