// The baseline of pexis_idle_cost: a plug-in built on the same framework build as the product,
// with the same kind of module (a VST3 instrument with one stereo output) and an editor of the
// product's size, but nothing of its own to run: no parameters, no timers, silence out, one fill
// painted. Whatever it costs a host with its editor open is the framework's share.

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
class EmptyEditor : public juce::AudioProcessorEditor
{
public:
    explicit EmptyEditor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p)
    {
        setSize (1400, 590); // the product editor's size on a 1920 x 1080 screen
    }

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1d1d1d)); }
};

class EmptyProcessor : public juce::AudioProcessor
{
public:
    EmptyProcessor()
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {}

    const juce::String getName() const override { return "Pexis Idle Baseline"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override { buffer.clear(); }
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return new EmptyEditor (*this); }
    bool hasEditor() const override { return true; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmptyProcessor)
};
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new EmptyProcessor(); }
