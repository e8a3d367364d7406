#include "engine/core/SlotPool.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace {
using Handle = Engine::Handle<struct TestTag>;

bool operator<(Handle a, Handle b) {
    return a.Packed() < b.Packed();
}

using Pool = Engine::SlotPool<int, Handle>;

std::vector<int> Walk(const Pool& pool) {
    std::vector<int> out;
    pool.ForEach([&](Handle h, const int& v) {
        EXPECT_EQ(pool.Get(h), &v);
        out.push_back(v);
    });
    return out;
}
} // namespace

TEST(SlotPool, RemovedHandlesGoStaleAndTheirSlotsAreReusedNewestFirst) {
    Pool pool;
    const Handle a = pool.Add(10);
    const Handle b = pool.Add(20);
    const Handle c = pool.Add(30);
    EXPECT_NE(a.Generation, 0u);
    EXPECT_FALSE(pool.IsValid(Handle{}));

    EXPECT_TRUE(pool.Remove(a));
    EXPECT_TRUE(pool.Remove(b));
    EXPECT_FALSE(pool.Remove(b));
    EXPECT_EQ(pool.Get(a), nullptr);
    EXPECT_EQ(*pool.Get(c), 30);

    const Handle d = pool.Add(40);
    const Handle e = pool.Add(50);
    EXPECT_EQ(d.Index, b.Index);
    EXPECT_EQ(e.Index, a.Index);
    EXPECT_NE(d.Generation, b.Generation);
    // The old handle names the same slot but must not reach its new occupant.
    EXPECT_FALSE(pool.IsValid(b));
    EXPECT_FALSE(pool.Remove(b));
    EXPECT_EQ(*pool.Get(d), 40);
    EXPECT_EQ(pool.Count(), 3);
    EXPECT_EQ(pool.SlotCount(), 3u);
}

TEST(SlotPool, DefaultHandleNeverResolves) {
    Pool pool;
    EXPECT_EQ(pool.Get(Handle{}), nullptr);
    const Handle h = pool.Add(1);
    EXPECT_EQ(h.Index, 0u); // the default handle's index names a live slot, yet must not reach it
    EXPECT_TRUE(Handle{}.IsNone());
    EXPECT_FALSE(h.IsNone());
    EXPECT_EQ(pool.Get(Handle{}), nullptr);
    EXPECT_FALSE(pool.Remove(Handle{}));
    EXPECT_EQ(*pool.Get(h), 1);
    EXPECT_EQ(Handle::FromPacked(h.Packed()), h);
}

// Random churn against a map as reference: every handle ever issued must resolve exactly while its
// value lives, and the pool never needs more slots than the most values it held at once.
TEST(SlotPool, MatchesReferenceUnderRandomChurn) {
    Pool pool;
    std::map<Handle, int> live;
    std::vector<Handle> issued;
    std::mt19937 rng(11);
    std::size_t peak = 0;
    for (int step = 0; step < 20000; ++step) {
        if (live.empty() || rng() % 3 != 0) {
            const Handle h = pool.Add(step);
            EXPECT_TRUE(live.emplace(h, step).second) << "handle issued twice";
            issued.push_back(h);
            peak = std::max(peak, live.size());
        } else {
            auto it = live.begin();
            std::advance(it, static_cast<long>(rng() % live.size()));
            EXPECT_TRUE(pool.Remove(it->first));
            live.erase(it);
        }
        if (step % 4000 == 3999) {
            // Drain most of it so slots are reused many times over.
            while (live.size() > 3) {
                EXPECT_TRUE(pool.Remove(live.begin()->first));
                live.erase(live.begin());
            }
        }
    }
    EXPECT_EQ(pool.Count(), static_cast<int>(live.size()));
    EXPECT_EQ(pool.SlotCount(), peak);
    for (const Handle h : issued) {
        const auto it = live.find(h);
        const int* value = pool.Get(h);
        ASSERT_EQ(value != nullptr, it != live.end());
        if (value != nullptr) {
            EXPECT_EQ(*value, it->second);
        }
    }
}

// Owned resources (GL objects, Bullet objects) must go when their value is removed, not when the
// slot is reused; the pool takes move-only values.
TEST(SlotPool, DestroysValuesOnRemoveAndWithThePool) {
    auto token = std::make_shared<int>(0);
    Handle kept;
    {
        Engine::SlotPool<std::unique_ptr<std::shared_ptr<int>>, Handle> pool;
        const Handle a = pool.Add(std::make_unique<std::shared_ptr<int>>(token));
        kept = pool.Emplace(std::make_unique<std::shared_ptr<int>>(token));
        EXPECT_EQ(token.use_count(), 3);
        pool.Remove(a);
        EXPECT_EQ(token.use_count(), 2);
        pool.RemoveAt(kept.Index);
        EXPECT_EQ(token.use_count(), 1);
        EXPECT_FALSE(pool.IsValid(kept));
        pool.Emplace(std::make_unique<std::shared_ptr<int>>(token));
        EXPECT_EQ(token.use_count(), 2);
    }
    EXPECT_EQ(token.use_count(), 1);
}

// Values never move: a pointer stays put while the pool grows many times over and other slots churn,
// so a value may add to its own pool from inside its own code.
TEST(SlotPool, PointersStayValidUntilTheirValueIsRemoved) {
    for (const bool reserve : {false, true}) {
        SCOPED_TRACE(reserve ? "reserved" : "growing");
        Pool pool;
        if (reserve) {
            pool.Reserve(64);
        }
        const Handle anchor = pool.Add(-1);
        const int* pointer = pool.Get(anchor);
        std::vector<Handle> batch;
        for (int round = 0; round < 10; ++round) {
            for (int i = 0; i < 100; ++i) {
                batch.push_back(pool.Add(i));
            }
            for (std::size_t i = 0; i < batch.size(); i += 2) {
                pool.Remove(batch[i]);
            }
        }
        EXPECT_EQ(pool.Get(anchor), pointer);
        EXPECT_EQ(*pointer, -1);
    }
}

TEST(SlotPool, ForEachWalksLiveValuesInSlotOrderAndToleratesRemoval) {
    Pool pool;
    std::vector<Handle> h;
    for (int i = 0; i < 6; ++i) {
        h.push_back(pool.Add(i));
    }
    pool.Remove(h[1]);
    EXPECT_EQ(Walk(pool), (std::vector<int>{0, 2, 3, 4, 5}));

    // Removing the visited value and one still ahead of the walk.
    std::vector<int> seen;
    pool.ForEach([&](Handle handle, int& v) {
        seen.push_back(v);
        if (v == 2) {
            pool.Remove(handle);
            pool.Remove(h[4]);
        }
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 3, 5}));
    EXPECT_EQ(Walk(pool), (std::vector<int>{0, 3, 5}));
}

// Index access is for indices that a library object carries back to us.
TEST(SlotPool, IndexAccessAgreesWithHandles) {
    Pool pool;
    const Handle a = pool.Add(7);
    const Handle b = pool.Add(8);
    pool.Remove(a);
    EXPECT_FALSE(pool.IsAlive(a.Index));
    EXPECT_TRUE(pool.IsAlive(b.Index));
    EXPECT_FALSE(pool.IsAlive(pool.SlotCount()));
    EXPECT_EQ(pool.HandleOf(b.Index), b);
    EXPECT_EQ(&pool.At(b.Index), pool.Get(b));
    const Handle c = pool.Add(9);
    EXPECT_EQ(pool.HandleOf(c.Index), c);
    EXPECT_EQ(std::as_const(pool).At(c.Index), 9);
}
