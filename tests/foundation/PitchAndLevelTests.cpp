#include <gtest/gtest.h>

#include "foundation/PitchAndLevel.h"
#include "parameters/ParameterMappings.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

// The note scale and the level scale, each conversion in both its roundings. The library's form is
// what a parameter stores and a view draws, the block form what the voices hear; a value that
// one stored must come back from the same one, so each is pinned here on its own.
namespace
{
bool sameBits (float a, float b) { return std::memcmp (&a, &b, sizeof a) == 0; }

const float notANumber = std::numeric_limits<float>::quiet_NaN();
}

TEST (PitchAndLevel, NotesAndFrequenciesAtTheScalesEnds)
{
    struct Case
    {
        const char* what;
        float note;
        float hz;
        float tolerance;
    };
    for (const Case c :
         { Case { "A above middle C", 69.0f, 440.0f, 1.0e-3f }, Case { "note zero", 0.0f, 8.175799f, 1.0e-5f },
           Case { "an octave below note zero", -12.0f, 4.0878995f, 1.0e-5f },
           Case { "20 kHz", 135.076232f, 20000.0f, 0.05f }, Case { "the lowest note", -1500.0f, 0.0f, 0.0f },
           Case { "below the lowest note", -4000.0f, 0.0f, 0.0f }, Case { "no number", notANumber, 0.0f, 0.0f } })
    {
        SCOPED_TRACE (c.what);
        EXPECT_NEAR (Pitch::noteToFrequency (c.note), c.hz, c.tolerance);
    }
    // Above the highest note every note converts as the highest does, finite.
    EXPECT_TRUE (sameBits (Pitch::noteToFrequency (5000.0f), Pitch::noteToFrequency (1499.0f)));
    EXPECT_TRUE (std::isfinite (Pitch::noteToFrequency (1499.0f)));

    for (const float hz : { 0.0f, -0.0f, -5.0f, notANumber, -std::numeric_limits<float>::infinity() })
        EXPECT_EQ (Pitch::frequencyToNote (hz), Pitch::lowestNote) << hz;
    EXPECT_NEAR (Pitch::frequencyToNote (1000.0f), 83.2131f, 1.0e-3f);
}

TEST (PitchAndLevel, EachRoundingAnswersAloneAndTheTwoDiffer)
{
    // Over the notes a voice reaches, in steps that are no whole semitones: the block form gives a
    // note the same float wherever it sits in a block and alone, both roundings stay within 3 ulp
    // of the exact value of their float exponent (the exponential within 2, the factor after it
    // one half), and they part in the last bits for some notes: neither may stand in for the
    // other where a stored value is compared bit for bit.
    std::vector<float> notes;
    for (float note = -140.0f; note < 160.0f; note += 0.37f)
        notes.push_back (note);
    std::vector<float> block = notes;
    Pitch::notesToFrequencies (block.data(), block.size());

    int differing = 0;
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        const float alone = Pitch::noteToFrequencyOfBlocks (notes[i]);
        const float library = Pitch::noteToFrequency (notes[i]);
        ASSERT_TRUE (sameBits (alone, block[i])) << notes[i];
        const float exponent = notes[i] * Pitch::nepersPerSemitone;
        const double exact = (double) Pitch::hertzAtNoteZero * std::exp ((double) exponent);
        EXPECT_NEAR (library, exact, exact * 3.6e-7) << notes[i];
        EXPECT_NEAR (alone, exact, exact * 3.6e-7) << notes[i];
        differing += sameBits (alone, library) ? 0 : 1;
    }
    EXPECT_GT (differing, 0);

    // And back: the block form of the logarithm is the library's, value for value.
    std::vector<float> hz { 12.0f, 30.0f, 440.0f, 1000.0f, 19700.0f };
    std::vector<float> back = hz;
    Pitch::frequenciesToNotes (back.data(), back.size());
    for (std::size_t i = 0; i < hz.size(); ++i)
        EXPECT_TRUE (sameBits (back[i], Pitch::frequencyToNote (hz[i]))) << hz[i];
}

TEST (PitchAndLevel, AFrequencyParameterStoresTheBlockFormsValue)
{
    // The host's frequency parameters map 0..1 onto the note scale and back to Hz by the block
    // form: a plain value saved in a sound is that form's float.
    std::vector<float> values { 0.0f, 0.125f, 0.5f, 0.77f, 1.0f };
    const float low = 20.0f, high = 20000.0f;
    std::vector<float> mapped = values;
    mapFrequencyFromNormalised (low, high, mapped.data(), (unsigned int) mapped.size());
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        const float lowNote = Pitch::frequencyToNote (low), highNote = Pitch::frequencyToNote (high);
        const float note = values[i] * (highNote - lowNote) + lowNote;
        EXPECT_TRUE (sameBits (mapped[i], Pitch::noteToFrequencyOfBlocks (note))) << values[i];
    }
}

TEST (PitchAndLevel, LevelsAndGains)
{
    struct Case
    {
        double dB;
        double gain;
    };
    for (const Case c : { Case { 0.0, 1.0 }, Case { 20.0, 10.0 }, Case { -20.0, 0.1 }, Case { -40.0, 0.01 },
                          Case { 6.020599913279624, 2.0 }, Case { -6.020599913279624, 0.5 } })
    {
        SCOPED_TRACE (c.dB);
        EXPECT_NEAR (Level::gainOfDecibels (c.dB), c.gain, c.gain * 1.0e-15);
        EXPECT_NEAR (Level::gainOfDecibels ((float) c.dB), (float) c.gain, (float) c.gain * 1.0e-6f);
        EXPECT_NEAR (Level::gainOfDecibelsByExponent ((float) c.dB), (float) c.gain, (float) c.gain * 1.0e-6f);
        EXPECT_NEAR (Level::decibelsOfGain (c.gain), c.dB, 1.0e-12);
        EXPECT_NEAR (Level::decibelsOfGain ((float) c.gain), (float) c.dB, 1.0e-5f);
    }
    EXPECT_EQ (Level::decibelsOfGain (0.0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ (Level::gainOfDecibels (-std::numeric_limits<double>::infinity()), 0.0);
}
