#include "VoiceRig.h"

#include <gtest/gtest.h>

#include <random>

using namespace VoiceTest;
namespace P = ParameterIndex;

// Random sounds across every parameter's whole range, extremes included, with notes, wheels
// and expression: the voices' output stays finite and bounded, and every voice falls silent
// after its release.
TEST (VoiceRobustness, RandomSoundsStayFiniteBoundedAndEnd)
{
    std::mt19937 random (20261213);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    // Each voice's drive ends in tanh (|x| <= 1); a filter may then lift that by its +24 dB
    // resonance and the level doubles it. Four notes sound at once, so nothing sane exceeds this.
    const float ceiling = 4.0f * 2.0f * std::pow (10.0f, 24.0f / 20.0f);

    for (int round = 0; round < 40; ++round)
    {
        VoiceRig rig (round % 2 == 0 ? 44100.0 : 96000.0, 2);
        for (auto* p : rig.parameters.getHostParameters())
        {
            const float u = unit (random);
            const float x = u < 0.1f ? p->minimum
                                     : (u > 0.9f ? p->maximum : p->minimum + (p->maximum - p->minimum) * unit (random));
            rig.set (p->index, x);
        }
        // Long envelopes would outlast the check below; the sound itself stays random.
        for (int index : { P::AmpRelease, P::AmpAttack, P::AmpDecay })
            rig.set (index, 50.0f * unit (random));

        rig.voices.postModWheel (unit (random));
        rig.voices.postMasterBend (unit (random) * 2.0f - 1.0f);
        float expression[16];
        for (float& e : expression)
            e = unit (random);
        rig.voices.getMpeChannelBank().postPressures (expression);
        rig.voices.getMpeChannelBank().postTimbres (expression);

        for (int k = 0; k < 4; ++k)
            rig.noteOn (24 + (int) (unit (random) * 96.0f), 1 + (int) (unit (random) * 126.0f), 0, k);
        auto out = rig.renderChannels (8192, 512);
        for (int k = 0; k < 127; ++k)
            rig.noteOff (k);
        const auto tail = rig.renderChannels (16384, 512);
        for (int c = 0; c < 2; ++c)
        {
            out[(std::size_t) c].insert (out[(std::size_t) c].end(), tail[(std::size_t) c].begin(),
                                         tail[(std::size_t) c].end());
            for (std::size_t i = 0; i < out[(std::size_t) c].size(); ++i)
            {
                const float x = out[(std::size_t) c][i];
                ASSERT_TRUE (std::isfinite (x)) << "round " << round << " channel " << c << " frame " << i;
                ASSERT_LT (std::abs (x), ceiling) << "round " << round << " channel " << c << " frame " << i;
            }
        }
        for (int v = 0; v < PolyAnalog::kVoices; ++v)
            EXPECT_TRUE (rig.voice (v).isSilent()) << "round " << round << " voice " << v;
    }
}
