/*
 * Checks that the hosted module's first kOwnParameterCount parameters match the parameter table in
 * order, by id, normalised default and default text, then spot-checks texts the host shows and
 * reads back. expectedNormalisedDefault works out, from one table entry, the normalised default a
 * host should see.
 */
#include <gtest/gtest.h>

#include "e2e/HostedPexis.h"
#include "parameters/Parameter.h"
#include "parameters/VornakAnalogParameterList.h"

#include <cmath>

namespace
{
// Switches map to 0 or 1; integers are made linear on truncated bounds, so min -12, max 12,
// default 0 gives (0 + 12) / 24 = 0.5; mapped entries use their own mapping; the rest are plain
// linear.
float expectedNormalisedDefault (const Parameter& p)
{
    if (p.type == ParameterType::Switch)
        return p.defaultValue != 0.0f ? 1.0f : 0.0f;
    if (p.type == ParameterType::Integer)
        return (std::trunc (p.defaultValue) - std::trunc (p.minimum))
               / (std::trunc (p.maximum) - std::trunc (p.minimum));
    if (p.hasMapping())
        return p.plainToHostNormalised (p.defaultValue);
    return (p.defaultValue - p.minimum) / (p.maximum - p.minimum);
}
}

TEST (HostParameters, First151AreTheTableInDeclarationOrderWithTheirDefaultsAndTexts)
{
    auto plugin = HostedPexis::create();
    ASSERT_NE (plugin, nullptr);
    const VornakAnalogParameterList table;
    const auto& hostList = table.getHostParameters();
    ASSERT_EQ (hostList.size(), (size_t) HostedPexis::kOwnParameterCount);

    const auto& params = plugin->getParameters();
    // At least, not equal: the module may list parameters after its own.
    ASSERT_GE (params.size(), HostedPexis::kOwnParameterCount);

    for (int i = 0; i < HostedPexis::kOwnParameterCount; ++i)
    {
        const auto& entry = *hostList[(size_t) i];
        auto* hosted = params[i];
        // An assertion, so one misplaced id stops the test instead of failing every later
        // position.
        ASSERT_EQ (hosted->getName (1024), juce::String (entry.id)) << "host position " << i;
        EXPECT_NEAR (hosted->getDefaultValue(), expectedNormalisedDefault (entry), 1.0e-4f) << entry.id;

        // Mapped entries move in steps of 0.001, so the default shows as the nearest step's value.
        const bool mapped =
            entry.hasMapping() && entry.type != ParameterType::Integer && entry.type != ParameterType::Switch;
        // The round trip through the normalised form lands on the stepped value the host will
        // actually display.
        const float shown = mapped ? entry.hostNormalisedToPlain (entry.plainToHostNormalised (entry.defaultValue))
                                   : entry.defaultValue;
        EXPECT_EQ (hosted->getText (hosted->getDefaultValue(), 1024),
                   juce::String::fromUTF8 (entry.valueToText (shown).c_str()))
            << entry.id;
    }
}

TEST (HostParameters, CutoffAndVolumeShowWhatTheHostExpects)
{
    auto plugin = HostedPexis::create();
    ASSERT_NE (plugin, nullptr);
    // Position 49 is fixed by the table order; the name check below guards it.
    auto* cutoff = plugin->getParameters()[49];
    ASSERT_EQ (cutoff->getName (64), "Filter1Cutoff");
    EXPECT_NEAR (cutoff->getDefaultValue(), 0.748f, 1.0e-6f);
    EXPECT_EQ (cutoff->getText (0.5f, 64), "632Hz");
    EXPECT_EQ (cutoff->getText (0.0f, 64), "20Hz");

    auto* volume = HostedPexis::findParameter (*plugin, "Volume");
    ASSERT_NE (volume, nullptr);
    EXPECT_EQ (volume->getCurrentValueAsText(), "-3dB");

    // Text typed by a user comes back to the same value.
    const struct
    {
        const char* id;
        const char* text;
    } typed[] = {
        { "Filter1Cutoff", "632Hz" }, { "Volume", "-12dB" }, { "AmpRelease", "1.5s" },    { "Lfo1SyncRate", "1/4" },
        { "PolyMode", "On" },         { "Osc1Tune", "-7" },  { "Lfo1FreeRate", "250ms" },
    };
    for (const auto& t : typed)
    {
        auto* p = HostedPexis::findParameter (*plugin, t.id);
        ASSERT_NE (p, nullptr) << t.id;
        // Text turned into a value and back must come out unchanged.
        EXPECT_EQ (p->getText (p->getValueForText (t.text), 64), t.text) << t.id;
    }

    // An exponent past what any float needs is no number (the framework's reader made this 10 dB).
    EXPECT_EQ (volume->getText (volume->getValueForText ("1e-4294967295dB"), 64), "0dB");
    // A short exponent must still be honoured, so 1e-1 reads as 0.1.
    EXPECT_EQ (volume->getText (volume->getValueForText ("1e-1dB"), 64),
               volume->getText (volume->getValueForText ("0.1dB"), 64));
}
