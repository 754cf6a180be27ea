#include <gtest/gtest.h>

#include "foundation/RandomGenerator.h"

#include <algorithm>
#include <array>
#include <vector>

using VornakDSP::RandomGenerator;

TEST (RandomGenerator, DrawsCoverTheFifteenBitRangeUniformly)
{
    RandomGenerator rng (42);
    constexpr int draws = 200000;
    std::array<int, 16> buckets {};
    std::array<int, 15> bitCounts {};
    int lowest = RandomGenerator::maximum, highest = 0;
    for (int i = 0; i < draws; ++i)
    {
        const int r = rng.next();
        ASSERT_GE (r, 0);
        ASSERT_LE (r, RandomGenerator::maximum);
        lowest = std::min (lowest, r);
        highest = std::max (highest, r);
        ++buckets[(size_t) (r >> 11)];
        for (int b = 0; b < 15; ++b)
            bitCounts[(size_t) b] += (r >> b) & 1;
    }
    EXPECT_LT (lowest, 8);
    EXPECT_GT (highest, RandomGenerator::maximum - 8);

    // 12,500 expected per bucket, σ ≈ 108: 5σ bounds.
    for (int count : buckets)
        EXPECT_NEAR (count, draws / 16, 550);
    // Every bit, the lowest included, is set about half the time (σ ≈ 224).
    for (int count : bitCounts)
        EXPECT_NEAR (count, draws / 2, 1200);
}

TEST (RandomGenerator, LowestBitDoesNotAlternate)
{
    // A generator whose result keeps the state's low bits flips its lowest bit on every call;
    // random modes that take r mod 2 would then follow a fixed pattern.
    RandomGenerator rng (7);
    int flips = 0, last = rng.next() & 1;
    for (int i = 0; i < 10000; ++i)
    {
        const int bit = rng.next() & 1;
        flips += bit != last;
        last = bit;
    }
    EXPECT_NEAR (flips, 5000, 400);
}

TEST (RandomGenerator, SequencesAreReproducibleAndInstancesIndependent)
{
    RandomGenerator a (99), b (99), c (100);
    std::vector<int> fromA, fromB, fromC;
    for (int i = 0; i < 64; ++i)
    {
        fromA.push_back (a.next());
        // Drawing from another instance in between must not disturb b's sequence.
        c.next();
        fromB.push_back (b.next());
    }
    EXPECT_EQ (fromA, fromB);

    RandomGenerator d (100);
    for (int i = 0; i < 64; ++i)
        fromC.push_back (d.next());
    EXPECT_NE (fromA, fromC); // neighbouring seeds give unrelated sequences

    a.seed (99);
    EXPECT_EQ (a.next(), fromA.front());

    RandomGenerator t1, t2;
    t1.seedFromTime();
    t2.seedFromTime();
    std::vector<int> s1, s2;
    for (int i = 0; i < 8; ++i)
    {
        s1.push_back (t1.next());
        s2.push_back (t2.next());
    }
    EXPECT_NE (s1, s2);
    EXPECT_GE (t1.nextUnitFloat(), 0.0f);
    EXPECT_LE (t1.nextUnitFloat(), 1.0f);
}
