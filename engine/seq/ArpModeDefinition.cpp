/*
 * Turns an arpeggiator rule type into an order of step indices, and keeps the static table of
 * named modes built from those types. orderSteps writes into a caller's array through an
 * OrderWriter that refuses every index past the capacity, so each rule stops at its own end or at
 * a full array, whichever comes first, and returns the count written. Types the switch has no case
 * for, and cases whose guards reject n or param, fall back to the plain order 0…n−1. find and
 * offered read the same static table.
 */
#include "engine/seq/ArpModeDefinition.h"

#include <utility>

// The flag values are OR-ed together, so an empty list leaves flags at its initial value.
ArpModeDefinition::ArpModeDefinition (int32_t ruleType, std::string modeName, std::initializer_list<int32_t> flagValues,
                                      int32_t ruleParam)
    : type (ruleType), name (std::move (modeName)), param (ruleParam)
{
    for (auto f : flagValues)
        flags |= f;
}

namespace
{
// Appends indices until the capacity is reached; every rule loop stops when take() says so.
struct OrderWriter
{
    int32_t* order;
    int capacity;
    int count = 0;

    // Returns false once count reaches capacity, and every rule below returns at that point; with
    // capacity 0 nothing is ever written.
    bool take (int index) noexcept
    {
        if (count >= capacity)
            return false;
        order[count++] = (int32_t) index;
        return true;
    }
};

// The plain order, cut short at the capacity.
int identity (int n, OrderWriter& w)
{
    for (int i = 0; i < n && w.take (i); ++i)
    {
    }
    return w.count;
}

// Index 0, then the increments in a repeating cycle. With stopAfterLast the walk ends right after
// index n−1 is taken or when the next index would be n or more; otherwise it ends when the next
// index leaves 0 … n−1.
int cycleWalk (int n, int start, std::initializer_list<int> increments, bool stopAfterLast, OrderWriter& w)
{
    int index = start;
    if (! w.take (index))
        return w.count;
    for (;;)
    {
        for (int inc : increments)
        {
            if (stopAfterLast && index == n - 1)
                return w.count;
            const int next = index + inc;
            if (next >= n || (! stopAfterLast && next < 0))
                return w.count;
            index = next;
            if (! w.take (index))
                return w.count;
        }
    }
}
} // namespace

// Only type and param shape the order; the flags play no part here.
int ArpModeDefinition::orderSteps (int n, int32_t* order, int capacity) const noexcept
{
    OrderWriter w { order, capacity };
    // The writer is built before this check, but with n ≤ 0 nothing is taken and 0 comes back.
    if (n <= 0)
        return 0;

    switch (type)
    {
        // With n = 5: 0, 4, 1, 3, 2.
        case 2: // converge: first and last remaining, alternately
        {
            int lo = 0, hi = n - 1;
            bool first = true;
            while (lo <= hi)
            {
                if (! w.take (first ? lo++ : hi--))
                    break;
                first = ! first;
            }
            return w.count;
        }

        // With n = 5: 0, 2, 1, 3, 2, 4. Every increment list handed to cycleWalk sums to +1, so
        // each full cycle moves the index one step on and the walk reaches its end.
        case 3: return cycleWalk (n, 0, { 2, -1 }, true, w);

        // With n = 4: 0, 1, 2, 1, 2, 3; with n = 1: just 0.
        case 4: // runs of three starting at 0, 1, 2 …, until index n−1 is taken
            for (int start = 0;; ++start)
                for (int j = 0; j < 3; ++j)
                    if (! w.take (start + j) || start + j == n - 1)
                        return w.count;

        // The last step follows each other one; with n = 4: 0, 3, 1, 3, 2, 3.
        case 5:
            if (n < 2)
                break;
            for (int i = 0; i < n - 1; ++i)
                if (! w.take (i) || ! w.take (n - 1))
                    break;
            return w.count;

        // Step 0 comes before each other one; with n = 4: 0, 1, 0, 2, 0, 3.
        case 6:
            if (n < 2)
                break;
            for (int i = 1; i < n; ++i)
                if (! w.take (0) || ! w.take (i))
                    break;
            return w.count;

        // The first p steps, then the next step, for each step past them; p = 2, n = 4 gives 0, 1,
        // 2, 0, 1, 3.
        case 7:
        {
            const int p = param;
            if (p < 1 || n <= p)
                break;
            for (int k = p; k < n; ++k)
            {
                for (int j = 0; j < p; ++j)
                    if (! w.take (j))
                        return w.count;
                if (! w.take (k))
                    return w.count;
            }
            return w.count;
        }

        // With p = 2, n = 4: 0, 1, 2, 0, 2, 3.
        case 8:
        {
            // With p below 2 the counter never climbs (p = 1) or reaches below 0 (p = 0).
            const int p = param;
            if (p < 2 || n <= p)
                break;
            int c = p;
            for (;;)
            {
                if (! w.take (0))
                    return w.count;
                --c;
                for (int j = 0; j < p; ++j)
                {
                    if (! w.take (c))
                        return w.count;
                    if (++c >= n)
                        return w.count;
                }
            }
        }

        // Groups of b, b+1, b−1, b−2 with indices clipped to n−1, ending with the group that
        // reached it; n = 5 gives 2, 3, 1, 0, 3, 4, 2, 1, and n = 1 gives 0, 0, 0, 0.
        case 9:
            for (int b = 2;; ++b)
            {
                bool sawLast = false;
                for (int idx : { b, b + 1, b - 1, b - 2 })
                {
                    const int i = idx < n - 1 ? idx : n - 1;
                    sawLast = sawLast || i == n - 1;
                    if (! w.take (i))
                        return w.count;
                }
                if (sawLast)
                    return w.count;
            }

        // Up to four lead steps, then a walk from step 3 (or the last, if lower) alternating −2
        // and +3 until it leaves the range; n = 5 gives 0, 1, 0, 1, 3, 1, 4, 2.
        case 10:
        {
            static constexpr int lead[] = { 0, 1, 0, 1 };
            const int lastJ = n - 1 < 3 ? n - 1 : 3;
            for (int j = 0; j <= lastJ; ++j)
                if (! w.take (lead[j]))
                    return w.count;
            int d = lastJ;
            bool down = true;
            while (d >= 0 && d < n)
            {
                if (! w.take (d))
                    break;
                d += down ? -2 : 3;
                down = ! down;
            }
            return w.count;
        }

        // With n = 6: 0, 2, 4, 1, 3, 5; with n = 5 the walk stops at 4 after 0, 2, 4.
        case 11: return cycleWalk (n, 0, { 2, 2, -3 }, true, w);

        // With n = 5: 0, 4, 2, 4, 1, 4, 3, 4, 2, 4; the index gains 1 every two moves, so it
        // reaches m.
        case 12:
        {
            if (n < 2)
                break;
            const int m = n - 1; // the last step is set aside and follows every other
            int index = 0;
            bool up = true;
            while (index < m)
            {
                if (! w.take (index) || ! w.take (m))
                    break;
                index += up ? 2 : -1;
                up = ! up;
            }
            return w.count;
        }

        // With n = 5: 1, 3, 4, 1, 2, 0, 2, 4.
        case 13:
            if (n < 2)
                break;
            return cycleWalk (n, 1, { 2, 1, -3, 1, -2, 2 }, false, w);

        // With n = 5: 0, 1, 4, 3, 2, 4, 1, 2.
        case 14: return cycleWalk (n, 0, { 1, 3, -1, -1, 2, -3 }, false, w);

        default: // 0, 1, 15, 16, 17 and unknown types keep the order
            break;
    }

    // Only a case that broke out of the switch gets here; the count is reset so the plain order
    // starts at the front of the array.
    w.count = 0;
    return identity (n, w);
}

namespace ArpModes
{
const std::vector<ArpModeDefinition>& all()
{
    using F = ArpModeDefinition;
    // Built once on first use; Trance modes carry their param, every other mode the default.
    static const std::vector<ArpModeDefinition> modes {
        { 0, "Normal", {} },
        { 0, "Reversed", { F::reverse } },
        { 1, "Up", {} },
        { 1, "Down", { F::reverse } },
        { 1, "Up & Down", { F::thereAndBack } },
        { 1, "Down & Up", { F::reverse, F::thereAndBack } },
        { 3, "Walk Up", {} },
        { 4, "Climb Up", {} },
        { 2, "Converge", {} },
        { 2, "Diverge", { F::reverse } },
        { 2, "Converge & Diverge", { F::thereAndBack } },
        { 15, "Random", {} },
        { 16, "Random Other", {} },
        { 17, "Random Once", {} },
        { 5, "Pinky", {} },
        { 6, "Thumb", {} },
        { 7, "Trance 3", {}, 2 },
        { 7, "Trance 4", {}, 3 },
        { 8, "Trance 3 Up", {}, 2 },
        { 8, "Trance 4 Up", {}, 3 },
        { 9, "Tollomi", {} },
        { 10, "Ostrane", {} },
        { 11, "Continue", {} },
        { 12, "Brenvik", {} },
        { 13, "Gratitude", {} },
        { 14, "Ternarium", {} },
    };
    return modes;
}

// A linear search by name; the pointer points into the static table, which is never changed after
// it is built.
const ArpModeDefinition* find (const std::string& name)
{
    for (const auto& m : all())
        if (m.name == name)
            return &m;
    return nullptr;
}

// Copies of five of the table's modes, in this order; each of these names is in the table.
std::vector<ArpModeDefinition> offered()
{
    std::vector<ArpModeDefinition> list;
    for (const char* name : { "Normal", "Up", "Down", "Up & Down", "Random" })
        list.push_back (*find (name));
    return list;
}
} // namespace ArpModes
