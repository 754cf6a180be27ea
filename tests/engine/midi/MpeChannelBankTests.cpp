#include "engine/midi/MpeChannelBank.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

/*
    Every note-on posts all sixteen bends, pressures and timbres again, nearly always unchanged.
    Posting values that equal the targets must leave every channel as not posting at all would,
    and a posting that does change a channel must reach it, also after the bank was cleared.
*/
namespace
{
constexpr std::size_t block = 64;

// A call of `block` frames in which channel 3's bend is read; returns what it read.
std::vector<float> bendOfChannel3 (MpeChannelBank& bank)
{
    bank.beginCall();
    const float* b = bank.pitchBendBlock (3, block);
    std::vector<float> out (b, b + block);
    bank.endCall (block);
    return out;
}
} // namespace

TEST (MpeChannelBank, RepostedTargetsChangeNothingAndChangedOnesArriveAfterAClear)
{
    std::array<float, MpeChannelBank::channelCount> bends {};
    bends[3] = 2.0f;
    bends[9] = -1.0f;

    MpeChannelBank once, everyCall;
    for (auto* bank : { &once, &everyCall })
    {
        bank->setSampleRate (48000.0);
        bank->postPitchBends (bends.data());
    }
    // Through the ramp (600 frames) and after it: the same values posted before every call
    // leave the bank where a single posting left it, bit for bit.
    for (int call = 0; call < 16; ++call)
    {
        everyCall.postPitchBends (bends.data());
        const auto a = bendOfChannel3 (once), b = bendOfChannel3 (everyCall);
        ASSERT_EQ (std::memcmp (a.data(), b.data(), block * sizeof (float)), 0) << "call " << call;
    }
    ASSERT_EQ (bendOfChannel3 (everyCall).back(), 2.0f);

    // A clear drops the bends at once; the same values posted again bring them back.
    everyCall.clearBendsAndPressures();
    EXPECT_EQ (bendOfChannel3 (everyCall).front(), 0.0f);
    everyCall.postPitchBends (bends.data());
    for (int call = 0; call < 15; ++call)
        bendOfChannel3 (everyCall);
    EXPECT_EQ (bendOfChannel3 (everyCall).back(), 2.0f) << "the posting after the clear was lost";

    // One channel changed among unchanged ones moves.
    bends[3] = -3.0f;
    everyCall.postPitchBends (bends.data());
    for (int call = 0; call < 15; ++call)
        bendOfChannel3 (everyCall);
    EXPECT_EQ (bendOfChannel3 (everyCall).back(), -3.0f);
}
