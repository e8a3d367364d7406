#include "engine/core/IdentitySet.h"

#include <gtest/gtest.h>
#include <random>
#include <set>
#include <vector>

namespace {
struct Item {
    int Id = 0;
};

std::vector<int> Order(const Engine::IdentitySet<Item, int>& set) {
    std::vector<int> out;
    set.ForEach([&](const Item*, int v) { out.push_back(v); });
    return out;
}
} // namespace

TEST(IdentitySet, KeepsInsertionOrderAndRejectsDuplicates) {
    Item a, b, c;
    Engine::IdentitySet<Item, int> set;
    EXPECT_TRUE(set.Add(&b, 2));
    EXPECT_TRUE(set.Add(&a, 1));
    EXPECT_FALSE(set.Add(&b, 9));
    EXPECT_TRUE(set.Add(&c, 3));
    EXPECT_EQ(Order(set), (std::vector<int>{2, 1, 3}));
    EXPECT_TRUE(set.Remove(&a));
    EXPECT_FALSE(set.Remove(&a));
    set.Compact();
    EXPECT_EQ(Order(set), (std::vector<int>{2, 3}));
    EXPECT_EQ(set.Count(), 2u);
}

// Random adds, removes and clears against std::set as the reference; covers probe-chain repair on
// removal and a clear that leaves no stale index slot behind (sparse and full).
TEST(IdentitySet, MatchesReferenceUnderRandomChurn) {
    std::vector<Item> items(500);
    Engine::IdentitySet<Item, int> set;
    std::set<const Item*> reference;
    std::mt19937 rng(7);
    for (int step = 0; step < 20000; ++step) {
        const Item* item = &items[rng() % items.size()];
        if (rng() % 2) {
            EXPECT_EQ(set.Add(item, 0), reference.insert(item).second);
        } else {
            EXPECT_EQ(set.Remove(item), reference.erase(item) == 1);
        }
        if (step % 97 == 0) {
            set.Compact();
        }
        if (step % 1499 == 0) {
            set.Clear();
            reference.clear();
        }
    }
    EXPECT_EQ(set.Count(), reference.size());
    for (const Item& item : items) {
        EXPECT_EQ(set.Contains(&item), reference.count(&item) == 1);
    }
}

// A clear of a few keys left in a large index wipes only their slots; one of many wipes it all.
// Either way no key is found afterwards and the set takes the same keys again.
TEST(IdentitySet, ClearForgetsEveryKeyWhateverItsSize) {
    struct Case {
        int Fill;
        int Keep;
    };
    for (const Case c : {Case{400, 3}, Case{400, 400}, Case{40, 39}}) {
        std::vector<Item> items(static_cast<std::size_t>(c.Fill));
        Engine::IdentitySet<Item, int> set;
        for (int round = 0; round < 2; ++round) {
            for (Item& item : items) {
                set.Add(&item, 0);
            }
            for (int i = c.Keep; i < c.Fill; ++i) {
                set.Remove(&items[static_cast<std::size_t>(i)]);
            }
            set.Clear();
            EXPECT_EQ(set.Count(), 0u);
            for (const Item& item : items) {
                EXPECT_FALSE(set.Contains(&item)) << c.Fill << "/" << c.Keep;
            }
        }
    }
}
