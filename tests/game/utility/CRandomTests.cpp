/*
 * Checks a seeded generator against fixed first values, against a model that runs in step with it,
 * and against the limits of its ranges. The model, Reference, keeps a table and two cursors and
 * works in 64-bit arithmetic. Raw samples are used up in order, so a test must draw equally often
 * from both sides or they drift apart. The vector range is the exception: it draws from the
 * engine's shared random source and not from an instance.
 */
#include "engine/core/Random.h"
#include "game/utility/CRandom.h"

#include <array>
#include <climits>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

using Utility::CRandom;

namespace {

// The generator's written steps, followed literally in 64-bit arithmetic. A slot of the 32-bit signed
// state array keeps the low 32 bits of what is stored in it, as a 32-bit variable does.
class Reference {
public:
    static constexpr std::int64_t M = 2147483647;

    explicit Reference(std::int64_t seed) {
        // The sign of a seed is dropped, so -42 and 42 give the same sequence. INT_MIN has no
        // positive counterpart in 32 bits and is replaced by M, which makes it equal to INT_MAX.
        const std::int64_t s = seed == INT_MIN ? M : (seed < 0 ? -seed : seed);
        // Seed 161803398 makes this zero and larger ones make it negative. It goes into slot 55 as
        // it is, without M being added.
        std::int64_t mj = 161803398 - s;
        std::int64_t mk = 1;
        _a[55] = Slot(mj);
        for (int i = 1; i <= 54; ++i) {
            // 21 and 55 share no factor, so the 54 rounds visit slots 21, 42, 8 and so on, filling
            // 1 to 54 once each. Slot 0 is never used.
            const int ii = (21 * i) % 55;
            _a[ii] = Slot(mk);
            mk = Slot(mj - mk);
            // With seed 0 the second round computes 1 - 161803397 = -161803396, and adding M turns
            // it into 1985680251.
            if (mk < 0) {
                mk += M;
            }
            mj = _a[ii];
        }
        for (int pass = 0; pass < 4; ++pass) {
            for (int i = 1; i <= 55; ++i) {
                // The partner is 31 slots ahead, wrapping within 1 to 55: slot 1 uses 32 and slot
                // 25 uses 1. Slots changed earlier in the pass are read with their new values, so
                // the order of the loop matters.
                _a[i] = Slot(_a[i] - _a[1 + (i + 30) % 55]);
                if (_a[i] < 0) {
                    _a[i] += M;
                }
            }
        }
    }

    std::int64_t Raw() {
        // The cursors wrap from 55 to 1 and move together, so they keep their distance; the first
        // draw uses slots 1 and 22.
        _inext = _inext + 1 == 56 ? 1 : _inext + 1;
        _inextp = _inextp + 1 == 56 ? 1 : _inextp + 1;
        std::int64_t r = Slot(_a[_inext] - _a[_inextp]);
        // A sample must stay below M, so a difference of exactly M is lowered by one.
        if (r == M) {
            r = M - 1;
        }
        if (r < 0) {
            r += M;
        }
        // The sample goes back into the table and feeds later draws.
        _a[_inext] = r;
        return r;
    }

private:
    // Values in the upper half become negative: 2147483648 is read as -2147483648, while
    // 2147483647 stays as it is.
    static std::int64_t Slot(std::int64_t v) {
        v &= 0xFFFFFFFFLL;
        return v >= 0x80000000LL ? v - 0x100000000LL : v;
    }

    std::array<std::int64_t, 56> _a{};
    int _inext = 0;
    int _inextp = 21;
};

struct KnownSequence {
    std::int32_t Seed;
    std::array<std::int32_t, 5> First;
};

// Worked out from the written steps by a separate script (and, for 0, 1 and 42, the well-known first
// values of the classic .NET System.Random, whose algorithm this is).
const KnownSequence Known[] = {
    {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829}},
    {1, {534011718, 237820880, 1002897798, 1657007234, 1412011072}},
    {42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},
    {-42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},
    {INT_MIN, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
    {INT_MAX, {1559595546, 1755192844, 1649316172, 1198642031, 442452829}},
    {161803398, {1639093931, 386245568, 1693263304, 12808401, 104424774}},
};

} // namespace

TEST(CRandom, FirstValuesOfKnownSeeds) {
    for (const auto& k : Known) {
        CRandom random(k.Seed);
        for (std::size_t i = 0; i < k.First.size(); ++i) {
            EXPECT_EQ(random.Next(), k.First[i]) << "seed " << k.Seed << " value " << i;
        }
    }
}

TEST(CRandom, MatchesTheWrittenStepsOverLongSequences) {
    // The list includes both limits of the type, a pair that differs only in sign, and 161803398
    // with 161803399, where the starting value goes from 0 to -1.
    const std::int32_t seeds[] = {0, 1, 42, -42, 7, 161803398, 161803399, 1000000000, INT_MAX, INT_MIN};
    for (const std::int32_t seed : seeds) {
        CRandom random(seed);
        Reference reference(seed);
        // This many draws go round the 55 slots more than 360 times, so an error in the feedback
        // would have time to show.
        for (int i = 0; i < 20000; ++i) {
            const std::int32_t value = random.Next();
            ASSERT_EQ(value, reference.Raw()) << "seed " << seed << " draw " << i;
            ASSERT_GE(value, 0);
            ASSERT_LT(value, CRandom::M);
        }
    }
}

TEST(CRandom, SameSeedSameSequenceAndNegationToo) {
    CRandom a(123456), b(123456), c(-123456);
    for (int i = 0; i < 1000; ++i) {
        const auto va = a.Next();
        ASSERT_EQ(va, b.Next());
        ASSERT_EQ(va, c.Next());
    }
    // Seed returns what was passed in, sign included, though the sequence ignores the sign.
    EXPECT_EQ(c.Seed(), -123456);
}

TEST(CRandom, SmallestSeedIsAcceptedAndBehavesAsM) {
    CRandom smallest(INT_MIN), m(INT_MAX);
    EXPECT_EQ(smallest.Seed(), INT_MIN);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(smallest.Next(), m.Next());
    }
}

TEST(CRandom, SetSeedRestartsTheSequence) {
    CRandom random(5);
    std::vector<std::int32_t> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(random.Next());
    }
    // The other seed and the extra draw change both the table and the cursors, so the replay works
    // only if SetSeed rebuilds all of it.
    random.SetSeed(99);
    random.Next();
    random.SetSeed(5);
    EXPECT_EQ(random.Seed(), 5);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(random.Next(), first[static_cast<std::size_t>(i)]);
    }
}

TEST(CRandom, NextNeverReturnsM) {
    for (const std::int32_t seed : {0, 1, 42, INT_MIN, INT_MAX, -1}) {
        CRandom random(seed);
        for (int i = 0; i < 200000; ++i) {
            ASSERT_NE(random.Next(), CRandom::M);
        }
    }
}

TEST(CRandom, DerivedDrawsFollowTheRawSample) {
    // This is 1 / M to the digits given, so a sample from 0 to M - 1 lands in the range from 0 to
    // just below 1.
    constexpr double Scale = 4.6566128752458e-10;
    CRandom random(77);
    Reference reference(77);
    // A pass takes four raw samples, one for each derived draw, and the model must be read in the
    // same order. The doubles are compared exactly, so the multiplications keep their order too.
    for (int i = 0; i < 1000; ++i) {
        ASSERT_EQ(random.NextDouble(), static_cast<double>(reference.Raw()) * Scale);
        ASSERT_EQ(random.Next(1000),
                  static_cast<std::int32_t>(static_cast<double>(reference.Raw()) * Scale * 1000));
        const double s = static_cast<double>(reference.Raw()) * Scale;
        // The product is cut to a whole number before the minimum is added: 0.99 * 20 = 19.8
        // becomes 19 and gives 9, the highest possible result.
        ASSERT_EQ(random.Range(-10, 10), -10 + static_cast<std::int32_t>(s * 20));
        const double f = static_cast<double>(reference.Raw()) * Scale;
        ASSERT_EQ(random.Range(1.5f, 4.f), static_cast<float>(f * 2.5 + 1.5));
    }
}

TEST(CRandom, NextDoubleIsBelowOne) {
    CRandom random(3);
    for (int i = 0; i < 100000; ++i) {
        const double d = random.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

TEST(CRandom, IntegerRangeEdges) {
    CRandom random(11);
    for (int i = 0; i < 1000; ++i) {
        // Equal bounds are allowed and give that bound. Otherwise the upper bound is left out, so
        // 0 to 1 can only give 0.
        ASSERT_EQ(random.Range(5, 5), 5);
        ASSERT_EQ(random.Range(0, 1), 0);
        const auto v = random.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
    }
}

TEST(CRandom, LargeRangeUsesTwoRawSamples) {
    CRandom random(2024);
    Reference reference(2024);
    for (int i = 0; i < 1000; ++i) {
        // The first sample is the size and the second decides the sign by being even or odd, so
        // swapping the two reads would break the match.
        std::int64_t a = reference.Raw();
        if (reference.Raw() % 2 == 0) {
            a = -a;
        }
        // The signed value runs from -2147483646 to 2147483646. Shifting it gives 0 to 4294967292,
        // and the divisor is one more than that, so the result stays below 1.
        const double sample = (static_cast<double>(a) + 2147483646.0) / 4294967293.0;
        const std::int64_t d = std::int64_t{INT_MAX} - INT_MIN;
        const auto expected =
            static_cast<std::int32_t>(INT_MIN + static_cast<std::int64_t>(sample * static_cast<double>(d)));
        ASSERT_EQ(random.Range(INT_MIN, INT_MAX), expected);
    }
}

TEST(CRandom, LargeRangeCoversBothHalves) {
    CRandom random(8);
    bool negative = false, positive = false;
    for (int i = 0; i < 1000; ++i) {
        const auto v = random.Range(INT_MIN, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
        ASSERT_LT(v, INT_MAX);
    }
    EXPECT_TRUE(negative);
    EXPECT_TRUE(positive);
}

TEST(CRandom, DefaultConstructorSeedsFromTheClock) {
    CRandom random;
    // A seed taken from the clock can't be known beforehand, so it is read back and used to replay
    // the sequence.
    CRandom same(random.Seed());
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(random.Next(), same.Next());
    }
}

TEST(CRandom, VectorRangeDrawsEachComponentFromTheEngineSource) {
    Engine::Random::SetSeed(31);
    const glm::vec3 v = CRandom::Range(glm::vec3(0.f, 10.f, -2.f), glm::vec3(1.f, 20.f, -1.f));
    Engine::Random::SetSeed(31);
    // Separate statements fix the order x, y, z; as arguments of one call they could be evaluated
    // in another order and take each other's samples.
    const float x = Engine::Random::Range(0.f, 1.f);
    const float y = Engine::Random::Range(10.f, 20.f);
    const float z = Engine::Random::Range(-2.f, -1.f);
    EXPECT_EQ(v, glm::vec3(x, y, z));
    const glm::vec3 fixed = CRandom::Range(glm::vec3(3.f), glm::vec3(3.f));
    EXPECT_EQ(fixed, glm::vec3(3.f));
}
