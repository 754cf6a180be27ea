#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

/*
    One arpeggiator mode: an ordering rule (type 0..17) applied to the pattern's steps, a name,
    flags that reverse the result or add the way back, and a parameter for the rules that take one.

    The ordering rules work on step indices only: given n steps s0 … s(n−1) (the held notes and
    their octave copies, in base order), `orderSteps` writes the sequence of indices the pattern
    plays. Rules that need more steps than there are (or a parameter they cannot use) leave the
    order as it is: 0 1 … n−1.

    Type  rule (n = 6 gives)
     0    held order                                       0 1 2 3 4 5
     1    ascending (sorted by the builder)                0 1 2 3 4 5
     2    first and last remaining, alternately            0 5 1 4 2 3
     3    +2 −1 from 0 until n−1                           0 2 1 3 2 4 3 5
     4    runs of three from 0, 1, 2 … until n−1           0 1 2 1 2 3 2 3 4 3 4 5
     5    each step followed by the last                   0 5 1 5 2 5 3 5 4 5
     6    the first before each of the others              0 1 0 2 0 3 0 4 0 5
     7    s0 … s(p−1) before each later step               p = 2: 0 1 2 0 1 3 0 1 4 0 1 5
     8    s0, then p steps climbing from a counter         p = 2: 0 1 2 0 2 3 0 3 4 0 4 5
     9    groups b, b+1, b−1, b−2 for b = 2, 3 …           2 3 1 0 3 4 2 1 4 5 3 2
    10    0 1 0 1, then −2 +3 from the last index taken    0 1 0 1 3 1 4 2 5 3
    11    +2 +2 −3 from 0 until n−1                        0 2 4 1 3 5
    12    +2 −1 over all but the last, each then the last  0 5 2 5 1 5 3 5 2 5 4 5 3 5
    13    +2 +1 −3 +1 −2 +2 from 1 while inside            1 3 4 1 2 0 2 4 5 2 3 1 3 5
    14    +1 +3 −1 −1 +2 −3 from 0 while inside            0 1 4 3 2 4 1 2 5 4 3 5 2 3
    15    ascending; the player picks a random step
    16    shuffled by the builder; reshuffled after every pass
    17    shuffled by the builder once per rebuild
*/
struct ArpModeDefinition
{
    enum Flag : int32_t
    {
        reverse = 1,           // reverse the whole pattern
        thereAndBack = 2,      // append the way back without repeating either end
        keepEndsOnWayBack = 4, // with thereAndBack: the way back repeats both ends
    };

    enum Type : int32_t
    {
        heldOrder = 0,
        ascending = 1,
        randomStep = 15,
        shuffledEveryPass = 16,
        shuffledOnce = 17,
    };

    ArpModeDefinition (int32_t ruleType, std::string modeName, std::initializer_list<int32_t> flagValues,
                       int32_t ruleParam = 0);

    // Writes the step order for n steps into order and returns its length; never writes more
    // than capacity indices (a rule is cut short there).
    int orderSteps (int n, int32_t* order, int capacity) const noexcept;

    bool isShuffled() const noexcept { return type == shuffledEveryPass || type == shuffledOnce; }

    int32_t type = 0;
    std::string name;
    int32_t flags = 0;
    int32_t param = 0;
};

// The system's 26 modes, in their fixed order.
namespace ArpModes
{
const std::vector<ArpModeDefinition>& all();

// The five that "ArpeggiatorPlayMode" offers, in the order of its values 0..4: "Normal", "Up",
// "Down", "Up & Down", "Random".
std::vector<ArpModeDefinition> offered();

// A mode by name, or null.
const ArpModeDefinition* find (const std::string& name);
} // namespace ArpModes
