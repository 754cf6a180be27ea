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

// A reset clears the bank at every preset load, nearly always with nothing bent since the last
// clear. Whatever was posted between two clears (nothing, bends, pressures, timbres alone, a bend
// back to zero), the second clear must leave each channel where a bank cleared once stands: at
// zero at once, and the next postings ramping from there alike.
TEST (MpeChannelBank, AClearAfterAClearDropsWhatWasPostedBetweenAndNothingElse)
{
    enum Between
    {
        nothing,
        bend,
        pressure,
        timbre,
        bendBackToZero
    };
    for (const auto between : { nothing, bend, pressure, timbre, bendBackToZero })
    {
        std::array<float, MpeChannelBank::channelCount> values {}, zeros {};
        values[3] = 2.0f;
        values[11] = 0.5f;

        MpeChannelBank twice, once;
        const auto both = [&] (auto&& f)
        {
            f (twice);
            f (once);
        };
        both (
            [&] (MpeChannelBank& bank)
            {
                bank.setSampleRate (48000.0);
                bank.postPitchBends (values.data());
                bank.postPressures (values.data());
            });
        for (int call = 0; call < 20; ++call)
            both ([] (MpeChannelBank& bank) { bendOfChannel3 (bank); });
        twice.clearBendsAndPressures();
        both ([] (MpeChannelBank& bank) { bendOfChannel3 (bank); });
        switch (between)
        {
            case nothing: break;
            case bend: twice.postPitchBends (values.data()); break;
            case pressure: twice.postPressures (values.data()); break;
            case timbre: both ([&] (MpeChannelBank& bank) { bank.postTimbres (values.data()); }); break;
            case bendBackToZero:
                twice.postPitchBends (values.data());
                bendOfChannel3 (twice);
                twice.postPitchBends (zeros.data());
                break;
        }
        for (int call = 0; call < 3; ++call)
            both ([] (MpeChannelBank& bank) { bendOfChannel3 (bank); });
        both ([] (MpeChannelBank& bank) { bank.clearBendsAndPressures(); });

        // Then the same postings reach both.
        for (int call = 0; call < 20; ++call)
        {
            if (call == 2)
                both ([&] (MpeChannelBank& bank) { bank.postPitchBends (values.data()); });
            if (call == 5)
                both ([&] (MpeChannelBank& bank) { bank.postPressures (values.data()); });
            both ([] (MpeChannelBank& bank) { bank.beginCall(); });
            for (int channel : { 3, 11, 0 })
            {
                const float* a[3] = { twice.pitchBendBlock (channel, block), twice.pressureBlock (channel, block),
                                      twice.timbreBlock (channel, block) };
                const float* b[3] = { once.pitchBendBlock (channel, block), once.pressureBlock (channel, block),
                                      once.timbreBlock (channel, block) };
                for (int kind = 0; kind < 3; ++kind)
                    ASSERT_EQ (std::memcmp (a[kind], b[kind], block * sizeof (float)), 0)
                        << "between " << (int) between << ", call " << call << ", channel " << channel << ", kind "
                        << kind;
            }
            both ([] (MpeChannelBank& bank) { bank.endCall (block); });
        }
    }
}
