/*
 * Builds the product's editor design and owns everything it hands out. The constructor parses the
 * two embedded SVG documents, then buildPages creates each section through addSection and groups
 * sections into pages with addPage, and buildRules creates the activation and switch rules.
 * Sections and pages all live in `components` in creation order, and `pageList` keeps plain
 * pointers to the pages only. The getters copy the owning vectors into plain-pointer vectors. The
 * destructor empties `components` from the back, so each page goes before the sections it points
 * to.
 */
#include "editor/design/PexisDesign.h"
#include "ui/look/Palette.h"

#include "editor/design/Page.h"
#include "editor/design/Section.h"
#include "parameters/VornakAnalogParameterList.h"

#include <PexisBinaryData.h>

using namespace ParameterIndex;

namespace
{
// Decodes exactly `size` bytes as UTF-8, so the embedded data needs no terminator, and parses them
// as XML; the result is null when the document does not parse, and the getters pass that null on.
std::unique_ptr<juce::XmlElement> parseSvg (const char* data, int size)
{
    return juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
}

    // A slot of one unit with no gap, as most are.
SectionItem slot (int index, float heightUnits = 1.0f) { return SectionItem (index, {}, heightUnits, 0.0f, 1.0f); }

    // A slot shared with an alternative that a switch rule swaps in.
SectionItem shared (int index, int alternative) { return SectionItem (index, { alternative }, 1.0f, 0.0f, 1.0f); }

// A one-unit slot that forEachSlot pushes down by `gapUnits` before placing it; for example,
// belowGap (x, 2.0f) as a column's first item starts two units below the title row.
SectionItem belowGap (int index, float gapUnits) { return SectionItem (index, {}, 1.0f, gapUnits, 1.0f); }

// `widthWeight` is the column's share of the section width against the sum of all its columns'
// weights; in LFO 1 the weights are 1 + 3 + 3 + 3 = 10, so the scope strip gets a tenth of the
// width.
SectionColumn strip (std::vector<SectionItem> items, float widthWeight = 1.0f)
{
    return SectionColumn (std::move (items), widthWeight);
}
}

// Base size 1400 x 590 with a scale range of 0.5 to 1.2; either parse may leave its pointer null
// without stopping construction.
PexisDesign::PexisDesign() : PluginDesign (1400, 590, 0.5f, 1.2f)
{
    logo = parseSvg (PexisBinaryData::LOGO_svg, PexisBinaryData::LOGO_svgSize);
    appIcon = parseSvg (PexisBinaryData::APP_svg, PexisBinaryData::APP_svgSize);
    buildPages();
    buildRules();
}

PexisDesign::~PexisDesign()
{
    // Popping from the back undoes creation order: every page was pushed after its sections, so it
    // is destroyed while the sections it points to still exist.
    while (! components.empty())
        components.pop_back();
    appIcon.reset();
    logo.reset();
}

//==================================================================================================
Section* PexisDesign::addSection (std::vector<SectionColumn> columns, std::string title, juce::Colour colour,
                                  int headerSwitch)
{
    // The LED index is fixed at -1 (no LED), titles are never hidden, backgrounds are always drawn
    // and a header switch greys every slot of its section; an empty title therefore still reserves
    // the title row's height.
    components.push_back (std::make_unique<Section> (std::move (columns), std::move (title), colour, headerSwitch, -1,
                                                     false, true, true));
    // The pointer stays valid as `components` grows, because reallocation moves only the
    // unique_ptr and not the Section.
    return static_cast<Section*> (components.back().get());
}

void PexisDesign::addPage (std::string name, std::vector<PageEntry> entries)
{
    components.push_back (std::make_unique<Page> (std::move (entries), std::move (name)));
    // Pages are recorded in addPage order, which is the order getPages returns and the order the
    // destructor reverses.
    pageList.push_back (static_cast<Page*> (components.back().get()));
}

void PexisDesign::buildPages()
{
    const juce::Colour green (Palette::green), blue (Palette::accent);
    const juce::Colour orange (Palette::orange), red (Palette::red), yellow (Palette::yellow);

    {
        // Peak is two units tall and Volume one, so in this three-unit column Peak takes
        // two-thirds of the slot height.
        auto* output = addSection ({ strip ({ slot (Peak, 2.0f), slot (Volume) }) }, "OUTPUT", green);
        auto* voices = addSection ({ strip ({ slot (PolyMode), slot (Glide), slot (PitchBend) }),
                                     strip ({ slot (Retrigger), slot (UnisonVoiceCount), slot (UnisonDetune) }),
                                     strip ({ slot (MasterDetune), slot (VibratoSpeed), slot (VibratoAmount) }) },
                                   "VOICES", orange);
        auto* velocity =
            addSection ({ strip ({ slot (VelocityAmpLevel), slot (VelocityFiltersLevel), slot (VelocityModEnvLevel) }) },
                        "VELOCITY", red);
        auto* modulation =
            addSection ({ strip ({ slot (ModWheelDestination), slot (TimbreDestination), slot (PressureDestination) }),
                          strip ({ slot (ModWheelAmount), slot (TimbreAmount), slot (PressureAmount) }) },
                        "MODULATION", yellow);
        // The third slot of the first strip holds the free rate with the sync rate as its
        // alternative; the swap rule on ArpeggiatorSyncMode in buildRules chooses which one shows.
        auto* arp =
            addSection ({ strip ({ slot (ArpeggiatorState), slot (ArpeggiatorSyncMode),
                                   shared (ArpeggiatorFreeRate, ArpeggiatorSyncRate) }),
                          strip ({ slot (ArpeggiatorPlayMode, 3.0f) }),
                          strip ({ slot (ArpeggiatorOctaveRange), slot (ArpeggiatorGate), slot (ArpeggiatorRepeat) }) },
                        "ARP", blue);
        addPage ("GENERAL", { { output, 1 }, { voices, 3 }, { velocity, 1 }, { modulation, 2 }, { arp, 3 } });
    }

    {
        auto* osc1 = addSection ({ strip ({ slot (Osc1Waveform), slot (Osc1SquareDuty), slot (Osc1StereoPhase) }),
                                   strip ({ slot (Osc1Octave), slot (Osc1Tune), slot (Osc1Fine) }) },
                                 "OSC 1", green);
        // OSC 2 and OSC 3 use the OSC 1 green darkened by 0.3 and 0.6, so the three oscillators
        // read as one family.
        auto* osc2 = addSection ({ strip ({ slot (Osc2Waveform), slot (Osc2SquareDuty), slot (Osc2StereoPhase) }),
                                   strip ({ slot (Osc2Octave), slot (Osc2Tune), slot (Osc2Fine) }),
                                   strip ({ slot (RingLevel), slot (OscHardSync), slot (OscXMod) }) },
                                 "OSC 2", green.darker (0.3f));
        auto* osc3 = addSection ({ strip ({ slot (Osc3Waveform), slot (Osc3SquareDuty), slot (Osc3Octave) }) }, "OSC 3",
                                 green.darker (0.6f));
        auto* mix = addSection ({ strip ({ slot (OscMix), slot (Osc3Level), slot (NoiseLevel) }) }, "MIX", red);
        auto* amp = addSection ({ strip ({ slot (AmpAttack) }) }, "AMP", orange);
        addPage ("OSCILLATORS", { { osc1, 2 }, { osc2, 3 }, { osc3, 1 }, { mix, 1 }, { amp, 4 } });
    }

    {
        // The filter switches are slots of the untitled sections beside the filters; the filter
        // sections name the same switch only to grey their own controls with it.
        auto* switches1 =
            addSection ({ strip ({ slot (Filter1State), slot (Filter1Envelope), slot (PreFilter1Drive) }) }, "", blue,
                        Filter1State);
        // Cutoff is four units and type one, so in this five-unit column the cutoff takes
        // four-fifths of the height below the title.
        auto* filter1 = addSection ({ strip ({ slot (Filter1Cutoff, 4.0f), slot (Filter1Type) }) }, "FILTER 1",
                                    blue.darker (0.2f), Filter1State);
        auto* switches2 =
            addSection ({ strip ({ slot (Filter2State), slot (Filter2Envelope), slot (PreFilter2Drive) }) }, "",
                        blue.darker (0.4f), Filter2State);
        auto* filter2 = addSection ({ strip ({ slot (Filter2Cutoff, 4.0f), slot (Filter2Type) }) }, "FILTER 2",
                                    blue.darker (0.6f), Filter2State);
        auto* envelope = addSection ({ strip ({ slot (FilterAttack) }) }, "FILTER ENVELOPE", orange);
        addPage ("FILTERS", { { switches1, 1 }, { filter1, 3 }, { switches2, 1 }, { filter2, 3 }, { envelope, 4 } });
    }

    {
        // The scope strip is 3 units tall and every other strip adds up to 3 units, so each unit
        // is a third of the height below the title; only the scope strip has the default weight of
        // 1.
        auto* lfo1 =
            addSection ({ strip ({ slot (Lfo1Oscillo, 3.0f) }),
                          strip ({ slot (Lfo1Waveform, 2.0f), slot (Lfo1SyncOffset) }, 3.0f),
                          strip ({ slot (Lfo1SyncMode), slot (Lfo1Destination1), slot (Lfo1Destination2) }, 3.0f),
                          strip ({ shared (Lfo1FreeRate, Lfo1SyncRate), slot (Lfo1Amount1), slot (Lfo1Amount2) }, 3.0f) },
                        "LFO 1", green);
        auto* lfo2 =
            addSection ({ strip ({ slot (Lfo2Oscillo, 3.0f) }),
                          strip ({ slot (Lfo2Waveform, 2.0f), slot (Lfo2SyncOffset) }, 3.0f),
                          strip ({ slot (Lfo2SyncMode), slot (Lfo2Destination1), slot (Lfo2Destination2) }, 3.0f),
                          strip ({ shared (Lfo2FreeRate, Lfo2SyncRate), slot (Lfo2Amount1), slot (Lfo2Amount2) }, 3.0f) },
                        "LFO 2", blue);
        // The envelope runs across all four strips; the other three start below it.
        auto* envelope =
            addSection ({ strip ({ SectionItem (EnvAttack, {}, 2.0f, 0.0f, 4.0f), slot (EnvDestination1) }),
                          strip ({ belowGap (EnvAmount1, 2.0f) }), strip ({ belowGap (EnvDestination2, 2.0f) }),
                          strip ({ belowGap (EnvAmount2, 2.0f) }) },
                        "ASSIGNABLE EG", orange);
        addPage ("MODULATION", { { lfo1, 10 }, { lfo2, 10 }, { envelope, 12 } });
    }

    {
        // MotionSeqState is one of this section's own slots, so Section keeps it as a slot control
        // rather than moving it to the title bar, while its header rule still covers the section's
        // slots.
        auto* settings =
            addSection ({ strip ({ slot (MotionSeqState), slot (MotionSeqMode),
                                   shared (MotionSeqTrigForSteps, MotionSeqStepsPerBeat) }),
                          strip ({ slot (MotionSeqArpReset), slot (MotionSeqDispatch), slot (MotionSeqGridSnap) }) },
                        "", blue.brighter (0.2f), MotionSeqState);
        auto* sequencer = addSection ({ strip ({ slot (MotionSeqStep01) }) }, "MOTION SEQUENCER", blue);
        auto* routing =
            addSection ({ strip ({ slot (MotionSeqLength), slot (MotionSeqDestination1), slot (MotionSeqDestination2) }),
                          strip ({ slot (MotionSeqRandomness), slot (MotionSeqAmount1), slot (MotionSeqAmount2) }) },
                        "", blue.darker (0.2f));
        addPage ("MOTION", { { settings, 2 }, { sequencer, 6 }, { routing, 2 } });
    }

    {
        // Each effects section names its own State parameter as its header switch and also lists
        // it as a slot, so the switch stays a slot control while greying the rest of the section.
        auto* drive = addSection ({ strip ({ slot (DriveState), slot (DriveShape), slot (DriveGain) }),
                                    strip ({ slot (DriveLowTone), slot (DriveHighTone), slot (DriveMix) }) },
                                  "DRIVE", red, DriveState);
        auto* crusher =
            addSection ({ strip ({ slot (BitCrusherState), slot (BitCrusherBitDepth), slot (BitCrusherRate) }) },
                        "CRUSHER", green, BitCrusherState);
        auto* tremolo = addSection ({ strip ({ slot (TremoloState), slot (TremoloRate), slot (TremoloAmount) }) },
                                    "TREMOLO", orange, TremoloState);
        auto* delay =
            addSection ({ strip ({ slot (DelayState), slot (DelayPingPong), slot (DelayStereo) }),
                          strip ({ slot (DelaySyncMode), slot (DelayLowPass), slot (DelayHighPass) }),
                          strip ({ shared (DelayFreeTime, DelaySyncTime), slot (DelayFeedback), slot (DelayMix) }) },
                        "DELAY", yellow, DelayState);
        auto* reverb = addSection ({ strip ({ slot (ReverbState), slot (ReverbLowCut), slot (ReverbPreDelay) }),
                                     strip ({ slot (ReverbLength), slot (ReverbColor), slot (ReverbMix) }) },
                                   "REVERB", blue, ReverbState);
        addPage ("FXs", { { drive, 2 }, { crusher, 1 }, { tremolo, 1 }, { delay, 3 }, { reverb, 2 } });
    }
}

// Rules are kept in the order they are added here, and getActivationRules returns them in that
// same order; the existing comment relies on that order for the last two rules.
void PexisDesign::buildRules()
{
    const auto rule = [this] (std::vector<ActivationCondition> conditions, std::vector<int> targets)
    { activationRules.push_back (std::make_unique<ActivationRule> (std::move (conditions), std::move (targets))); };

    // UnisonDetune's condition lists the values 2 to 6 of UnisonVoiceCount.
    rule ({ { UnisonVoiceCount, { 2, 3, 4, 5, 6 } } }, { UnisonDetune });
    // Retrigger depends on PolyMode, with 0 as the only listed value.
    rule ({ { PolyMode, { 0 } } }, { Retrigger });
    // An empty value list: anything but 0.
    rule ({ { ArpeggiatorState, {} } },
          { ArpeggiatorPlayMode, ArpeggiatorSyncMode, ArpeggiatorFreeRate, ArpeggiatorSyncRate, ArpeggiatorOctaveRange,
            ArpeggiatorGate, ArpeggiatorRepeat });
    rule ({ { Lfo1SyncMode, { 1 } } }, { Lfo1SyncOffset });
    rule ({ { Lfo2SyncMode, { 1 } } }, { Lfo2SyncOffset });
    rule ({ { MotionSeqState, {} } }, { MotionSeqStep01, MotionSeqLength, MotionSeqRandomness, MotionSeqDestination1,
                                        MotionSeqDestination2, MotionSeqAmount1, MotionSeqAmount2 });
    // These two run after the sections' own rules over the same controls, so they watch the
    // section's switch as well: otherwise they would light a control its switched-off section greyed.
    rule ({ { MotionSeqState, { 1 } }, { MotionSeqMode, { 0 } } }, { MotionSeqArpReset, MotionSeqDispatch });
    rule ({ { DelayState, { 1 } }, { DelayPingPong, { 1 } } }, { DelayStereo });

    // Each inner list names the controls for one position of the watched parameter, in order.
    // Every swapped pair here matches a shared() slot in buildPages, so changing one side needs
    // the other to change with it.
    const auto swap = [this] (int watched, std::vector<std::vector<int>> sets)
    { switchRules.push_back (std::make_unique<SwitchRule> (watched, std::move (sets))); };

    // Three positions: the first shows the free rate and the last two show the sync rate.
    swap (ArpeggiatorSyncMode, { { ArpeggiatorFreeRate }, { ArpeggiatorSyncRate }, { ArpeggiatorSyncRate } });
    // Unlike the arpeggiator, the LFO's third position goes back to the free rate.
    swap (Lfo1SyncMode, { { Lfo1FreeRate }, { Lfo1SyncRate }, { Lfo1FreeRate } });
    swap (Lfo2SyncMode, { { Lfo2FreeRate }, { Lfo2SyncRate }, { Lfo2FreeRate } });
    // Two positions only, matching the shared (MotionSeqTrigForSteps, MotionSeqStepsPerBeat) slot.
    swap (MotionSeqMode, { { MotionSeqTrigForSteps }, { MotionSeqStepsPerBeat } });
    swap (DelaySyncMode, { { DelayFreeTime }, { DelaySyncTime } });
}

//==================================================================================================
std::vector<ActivationRule*> PexisDesign::getActivationRules() const
{
    // A new vector on each call, but it holds pointers to the same rule objects every time, and
    // they stay owned by `activationRules`.
    std::vector<ActivationRule*> rules;
    for (const auto& r : activationRules)
        rules.push_back (r.get());
    return rules;
}

std::vector<SwitchRule*> PexisDesign::getSwitchRules() const
{
    std::vector<SwitchRule*> rules;
    for (const auto& r : switchRules)
        rules.push_back (r.get());
    return rules;
}

// Returns a copy of the list; the pages it points to stay owned by `components`.
std::vector<Page*> PexisDesign::getPages() const { return pageList; }
// Owned by the design; null if the embedded icon did not parse.
juce::XmlElement* PexisDesign::getAppIcon() const { return appIcon.get(); }
juce::XmlElement* PexisDesign::getLogo() const { return logo.get(); }
// Tells the header to show the preset pack panel.
bool PexisDesign::hasPresetPackInfo() const { return true; }

std::vector<juce::String> PexisDesign::getPresetCategories() const
{
    // Ten category names, returned in this order on every call.
    return { "Arpeggiator", "Bass", "Drum", "Experimental", "Fxs", "Keys", "Lead", "Mpe", "Pads", "Sequence" };
}
