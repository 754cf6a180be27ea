/*
 * Tests how the processor restores and saves its state, both through applyState on ValueTree
 * copies and through setStateInformation and getStateInformation on binary blocks built from XML.
 * Some blocks are refused whole and change nothing: foreign roots, malformed bytes, text that is
 * not UTF-8, and a root without a single usable value. Within an accepted block, unreadable values
 * keep their defaults while readable ones are applied. The reset request comes only after every
 * value is set, and a restore leaves a fresh undo history. Other tests check that the parameter
 * tree ends up holding exactly what each parameter holds, and trace preset names through the
 * product processor's preset manager on restore and save.
 */
#include <gtest/gtest.h>

#include "TemporaryHome.h"
#include "parameters/VornakAnalogParameterList.h"
#include "processor/ProcessorTestSupport.h"

#include <map>
#include <optional>
#include <random>
#include <string>

namespace
{
using namespace ParameterIndex;

// Sets the value property of the child whose id matches. A ValueTree is a handle to shared data,
// so the edit shows through the caller's tree as well, which is why callers ignore the returned
// tree.
juce::ValueTree withValue (juce::ValueTree state, const char* id, const juce::String& value)
{
    auto child = state.getChildWithProperty ("id", id);
    EXPECT_TRUE (child.isValid()) << id;
    child.setProperty ("value", value, nullptr);
    return state;
}

// Wraps the XML in the binary form that setStateInformation accepts and getXmlFromBinary reads
// back.
juce::MemoryBlock blockOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock b;
    juce::AudioProcessor::copyXmlToBinary (xml, b);
    return b;
}
}

TEST (ProcessorState, ValuesThatAreNotNumbersKeepTheirDefaults)
{
    TestProcessor p;
    auto state = p.copyState();
    withValue (state, "Volume", "nan");
    withValue (state, "Filter1Cutoff", "inf");
    withValue (state, "Glide", "fast");
    withValue (state, "Osc1Octave", "1");
    withValue (state, "Osc1Tune", "1e-4294967295"); // the framework's reader made this 10

    // Of the five edits, only Osc1Octave's "1" is a usable number. nan, inf, a word and the
    // huge-exponent text all leave their parameters at their defaults.
    p.applyState (state);
    EXPECT_FLOAT_EQ (p.getParameterValue (Volume), -3.0f);
    auto* cutoff = p.parameters.getParameter ("Filter1Cutoff");
    // The default of 3500 is passed through the normalised range and back before comparing,
    // because host values live on a 0.001 grid and 3500 itself becomes the step 0.748.
    EXPECT_FLOAT_EQ (p.getParameterValue (Filter1Cutoff), cutoff->convertFrom0to1 (cutoff->convertTo0to1 (3500.0f)))
        << "the default, on the host's 0.001 grid";
    EXPECT_FLOAT_EQ (p.getParameterValue (Glide), 0.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (Osc1Octave), 1.0f);
    EXPECT_FLOAT_EQ (p.getParameterValue (Osc1Tune), 0.0f);
    // The engine's own Volume is still finite, so no non-numeric value reached it.
    EXPECT_TRUE (std::isfinite (p.getKernel().getParameter (Volume)));
}

TEST (ProcessorState, ResetIsRequestedOnlyAfterTheNewValuesAreIn)
{
    TestProcessor p;
    p.prepareToPlay (44100.0, 512);
    auto state = p.copyState();
    withValue (state, "Volume", "6");
    withValue (state, "Osc1Octave", "2");
    // The Glide change is recorded in its own undo transaction, so canUndo would stay true unless
    // applyState clears the history.
    p.undoManager.beginNewTransaction();
    p.parameters.getParameter ("Glide")->setValueNotifyingHost (0.5f);

    const int before = p.recorder().setParameterCalls;
    p.applyState (state);

    // Values did reach the engine, and none of those calls came after the reset was requested.
    EXPECT_GT (p.recorder().setParameterCalls, before);
    EXPECT_EQ (p.recorder().setParameterCallsAfterResetRequest, 0);
    EXPECT_TRUE (p.getKernel().resetRequested.load());
    EXPECT_FALSE (p.undoManager.canUndo()) << "a restored state starts a fresh history";

    // The next block starts at the new values without a glide.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    // The first sample of the Volume buffer the block rendered with is already 6, so the block
    // starts at the new value instead of gliding from the old one.
    const float* volume = p.recorder().bufferList.getBuffer (0, Volume);
    ASSERT_NE (volume, nullptr);
    EXPECT_FLOAT_EQ (volume[0], 6.0f);
}

TEST (ProcessorState, BlocksThatAreNotOurStateChangeNothing)
{
    TestProcessor p;
    // Volume is moved off its default first, so a restore that fell back to defaults would show.
    p.parameters.getParameter ("Volume")->setValueNotifyingHost (0.25f);
    const float volume = p.getParameterValue (Volume);
    const int before = p.recorder().setParameterCalls;

    // Every block below must be ignored. Two carry the four header characters followed by bytes
    // that do not make a usable document, one has an XML root other than the state's own, one is a
    // null pointer of size 0, and one is the four characters alone.
    const char nine[] = { 'V', 'C', '2', '!', 1, 0, 0, 0, '<' };
    const char negative[] = { 'V', 'C', '2', '!', (char) 0xff, (char) 0xff, (char) 0xff, (char) 0xff, '<', 'a', '/', '>' };
    juce::XmlElement other ("Preset");
    other.createNewChildElement ("PARAM")->setAttribute ("id", "Volume");
    const auto otherRoot = blockOf (other);

    p.setStateInformation (nine, sizeof (nine));
    p.setStateInformation (negative, sizeof (negative));
    p.setStateInformation (otherRoot.getData(), (int) otherRoot.getSize());
    p.setStateInformation (nullptr, 0);
    p.setStateInformation ("VC2!", 4);

    EXPECT_FLOAT_EQ (p.getParameterValue (Volume), volume);
    EXPECT_EQ (p.recorder().setParameterCalls, before);
    // No refused block requested a reset.
    EXPECT_FALSE (p.getKernel().resetRequested.load());
}

// The parser steps over the end of a text that ends in a broken UTF-8 sequence: a block whose
// text is not UTF-8 is refused whole, wherever the broken bytes sit.
TEST (ProcessorState, ABlockWhoseTextIsNotUtf8ChangesNothing)
{
    TestProcessor p;
    p.parameters.getParameter ("Volume")->setValueNotifyingHost (0.25f);
    const float volume = p.getParameterValue (Volume);
    const int before = p.recorder().setParameterCalls;

    juce::XmlElement state ("Parameters");
    auto* param = state.createNewChildElement ("PARAM");
    param->setAttribute ("id", "Volume");
    param->setAttribute ("value", "0.75");
    const auto valid = blockOf (state);
    // The text is cut from the valid block by skipping its 8 header bytes and its trailing zero
    // byte, so each case can corrupt the text and wrap a new block around it.
    const std::string text (static_cast<const char*> (valid.getData()) + 8, valid.getSize() - 9);
    // Returns a copy of the text with the first occurrence of from replaced. A pattern that is not
    // found is a test failure and leaves the text as it was.
    const auto replaced = [&text] (const std::string& from, const std::string& to)
    {
        auto result = text;
        const auto at = result.find (from);
        EXPECT_NE (at, std::string::npos) << from;
        return at == std::string::npos ? result : result.replace (at, from.size(), to);
    };

    // Four placements of broken UTF-8: a lead byte at the very end, a stray continuation byte
    // after the value, a two-byte lead inside the id, and a four-byte lead just before a closing
    // quote.
    const struct
    {
        const char* where;
        std::string withBrokenBytes;
    } cases[] = {
        { "a lead byte at the end", text + "\xe2" },
        { "a continuation byte alone", replaced ("0.75", "0.75\x87") },
        { "a lead byte without its continuation", replaced ("Volume", "Vol\xc3ume") },
        { "a lead byte before the closing quote", replaced ("0.75\"", "0.75\xf0\"") },
    };

    for (const auto& c : cases)
    {
        // Rebuilds the block in the layout it was cut from: a header word, then the text length
        // counting the zero terminator, then the text, then that zero.
        juce::MemoryOutputStream block;
        block.writeInt (0x21324356);
        block.writeInt ((int) c.withBrokenBytes.size() + 1);
        block.write (c.withBrokenBytes.data(), c.withBrokenBytes.size());
        block.writeByte (0);
        p.setStateInformation (block.getData(), (int) block.getDataSize());

        // Each corrupted block leaves Volume and the setParameter count exactly as they were.
        EXPECT_FLOAT_EQ (p.getParameterValue (Volume), volume) << c.where;
        EXPECT_EQ (p.recorder().setParameterCalls, before) << c.where;
    }
    EXPECT_FALSE (p.getKernel().resetRequested.load());
}

TEST (ProcessorState, SaveAndRestoreRoundTripsValuesNameAndModifiedMark)
{
    PexisProcessor a, b;
    auto* managerA = a.getPresetManager();
    auto* managerB = b.getPresetManager();
    ASSERT_NE (managerA, nullptr);

    // Two host changes mark a's preset as modified before it saves.
    a.parameters.getParameter ("Osc1Tune")->setValueNotifyingHost (0.75f);
    a.parameters.getParameter ("Filter1Cutoff")->setValueNotifyingHost (0.3f);
    juce::MemoryBlock saved;
    a.getStateInformation (saved);

    const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (xml, nullptr);
    // When the loaded preset name is empty, the saved name is Default.
    EXPECT_EQ (xml->getStringAttribute ("PresetName"),
               managerA->getLoadedPresetName().isEmpty() ? juce::String ("Default") : managerA->getLoadedPresetName());
    // The modified mark is saved as the string "1".
    EXPECT_EQ (xml->getStringAttribute ("HasPresetBeenModified"), "1");

    b.setStateInformation (saved.getData(), (int) saved.getSize());
    b.setStateInformation (saved.getData(), (int) saved.getSize()); // twice: same values
    // Every parameter of b matches a, b takes over a's modified mark and shown name, and the
    // restore leaves b no undo step.
    for (int i = 0; i < a.getKernel().getParameterList().size(); ++i)
        EXPECT_FLOAT_EQ (b.getParameterValue (i), a.getParameterValue (i)) << i;
    EXPECT_TRUE (managerB->presetModified.load());
    EXPECT_EQ (managerB->getShownPresetName(), xml->getStringAttribute ("PresetName"));
    EXPECT_FALSE (b.undoManager.canUndo());
}

TEST (ProcessorState, OnlyTheKnownParameterValuesOfABlockAreKept)
{
    TestProcessor p;
    juce::XmlElement xml ("Parameters");
    xml.setAttribute ("PresetName", "Junk");
    // The root carries a PresetName and 500 extra attributes. Among the children, Volume carries
    // an unknown colour attribute and appears a second time, one ID is foreign, and 200 nested
    // notes of 100 characters each follow. All of this is padding that the restore must drop.
    for (int i = 0; i < 500; ++i)
        xml.setAttribute ("extra" + juce::String (i), i);

    auto* volume = xml.createNewChildElement ("PARAM");
    volume->setAttribute ("id", "Volume");
    volume->setAttribute ("value", "-12");
    volume->setAttribute ("colour", "red");
    auto* again = xml.createNewChildElement ("PARAM");
    again->setAttribute ("id", "Volume");
    again->setAttribute ("value", "0");
    auto* foreign = xml.createNewChildElement ("PARAM");
    foreign->setAttribute ("id", "SomeOtherSynthCutoff");
    foreign->setAttribute ("value", "1");
    auto* nested = xml.createNewChildElement ("Notes");
    for (int i = 0; i < 200; ++i)
        nested->createNewChildElement ("Note")->setAttribute ("text", juce::String::repeatedString ("x", 100));

    const auto block = blockOf (xml);
    p.setStateInformation (block.getData(), (int) block.getSize());

    EXPECT_FLOAT_EQ (p.getParameterValue (Volume), -12.0f) << "the first value given for a parameter";
    // After the restore the tree has no root properties and exactly 151 PARAM children, each with
    // only id and value.
    const auto& tree = p.parameters.state;
    EXPECT_EQ (tree.getNumProperties(), 0);
    EXPECT_EQ (tree.getNumChildren(), 151);
    for (const auto& child : tree)
    {
        EXPECT_TRUE (child.hasType ("PARAM"));
        for (int i = 0; i < child.getNumProperties(); ++i)
            EXPECT_TRUE (child.getPropertyName (i) == juce::Identifier ("id")
                         || child.getPropertyName (i) == juce::Identifier ("value"))
                << child.getPropertyName (i).toString();
    }

    // What goes out again is the plain state, whatever came in.
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    const auto out = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (out, nullptr);
    // The saved root has two attributes and 151 children. At under 10000 bytes it is far smaller
    // than the 20000 characters of notes alone that came in.
    EXPECT_EQ (out->getNumAttributes(), 2);
    EXPECT_EQ (out->getNumChildElements(), 151);
    EXPECT_LT (saved.getSize(), 10000u);
}

TEST (ProcessorState, ARestoredPresetNameSelectsThatPresetOrElseNothingAndGoesOutAgain)
{
    const TemporaryHome home;
    PexisProcessor p;
    auto* manager = p.getPresetManager();
    ASSERT_NE (manager, nullptr);

    struct Case
    {
        const char* label;
        std::optional<juce::String> restored; // none: the block carries no PresetName
        const char* loaded;                   // the preset loaded afterwards, or null
        const char* saved;                    // the name the next saved state carries
    };
    // A known name matches in any letter case and loads the preset under its stored capitals. A
    // name the library lacks loads nothing but is saved as given. An empty or absent name falls
    // back to DEFAULT.
    const Case cases[] = {
        { "a factory preset, in any case", juce::String ("bass sequence"), "BASS SEQUENCE", "BASS SEQUENCE" },
        { "the DEFAULT preset", juce::String ("Default"), "DEFAULT", "DEFAULT" },
        { "a name the library lacks", juce::String ("Night Drive"), nullptr, "Night Drive" },
        { "an empty name", juce::String(), "DEFAULT", "DEFAULT" },
        { "no name at all", std::nullopt, "DEFAULT", "DEFAULT" },
    };

    // Each restore starts from a loaded factory preset that none of them names.
    const auto* start = manager->findFactoryPreset ("Bass Sequence");
    // Keeps the last factory preset not named BASS SEQUENCE. start stays at Bass Sequence only if
    // no other factory preset exists.
    for (const auto& preset : manager->presets)
        if (preset->kind == factoryPresetKind && preset->name != "BASS SEQUENCE")
            start = preset.get();
    ASSERT_NE (start, nullptr);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        // The starting preset is reloaded and the name flag cleared, so each case is judged by its
        // own restore alone.
        ASSERT_TRUE (manager->selectPresetByName (start->name, true));
        ASSERT_EQ (manager->loadedPreset.load(), start);
        manager->presetNameChanged = false;

        auto state = p.copyState();
        if (c.restored.has_value())
            state.setProperty ("PresetName", *c.restored, nullptr);
        juce::MemoryBlock block;
        // If createXml gives nothing, the block stays empty and the restore receives a size of 0.
        if (const auto xml = state.createXml())
            juce::AudioProcessor::copyXmlToBinary (*xml, block);
        p.setStateInformation (block.getData(), (int) block.getSize());

        const auto* loaded = manager->loadedPreset.load();
        if (c.loaded == nullptr)
        {
            EXPECT_EQ (loaded, nullptr);
            EXPECT_EQ (manager->currentPreset.load(), nullptr);
        }
        else
        {
            ASSERT_NE (loaded, nullptr);
            EXPECT_EQ (loaded->name, c.loaded);
        }
        EXPECT_TRUE (manager->presetNameChanged.load()) << "the header shows the name on its next tick";

        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getStringAttribute ("PresetName"), c.saved);
    }

    // A preset loaded after a name the library lacks ends it.
    ASSERT_EQ (manager->getShownPresetName(), "DEFAULT");
    auto state = p.copyState();
    state.setProperty ("PresetName", "Night Drive", nullptr);
    p.applyState (state);
    // The unknown name is made the shown name by hand. Loading a library preset afterwards must
    // replace it.
    manager->selectRestoredPreset ("Night Drive");
    ASSERT_EQ (manager->getShownPresetName(), "Night Drive");
    ASSERT_TRUE (manager->selectPresetByName ("Bass Sequence", true));
    EXPECT_EQ (manager->getShownPresetName(), "BASS SEQUENCE");
}

TEST (ProcessorState, AfterAStateIsAppliedTheTreeHoldsExactlyWhatEachParameterHolds)
{
    // Values between the host's steps, as presets store them: applied twice, as a second load of
    // the same preset or a host restoring the same block, so that no parameter moves the second
    // time. A tree value that differs from its parameter's would be written back at the
    // parameter's next change as an undo step of its own, which clears the redo history.
    TestProcessor p;
    // A fixed seed of 46 makes the random values repeatable from run to run.
    std::mt19937 random (46);
    auto state = p.copyState();
    for (auto child : state)
    {
        const auto* entry = p.getKernel().getParameterList().getParameter (
            p.getKernel().getParameterList().indexOfId (child.getProperty ("id").toString().toStdString()));
        ASSERT_NE (entry, nullptr);
        const auto fraction = std::uniform_real_distribution<double> (0.0, 1.0) (random);
        // Each value is uniform between the entry's minimum and maximum, so values generally fall
        // between the host's 0.001 steps.
        child.setProperty ("value", entry->minimum + fraction * (entry->maximum - entry->minimum), nullptr);
    }

    // The tree must equal each raw parameter value after the first apply and again after the same
    // state is applied a second time.
    for (int pass = 0; pass < 2; ++pass)
    {
        p.applyState (state);
        for (const auto& child : p.parameters.state)
        {
            const auto id = child.getProperty ("id").toString();
            EXPECT_EQ ((float) child.getProperty ("value"), p.parameters.getRawParameterValue (id)->load())
                << id << ", pass " << pass;
        }
    }

    // So a change and its undo leave a redo behind.
    p.undoManager.beginNewTransaction();
    p.parameters.getParameter ("Volume")->setValueNotifyingHost (0.1f);
    // copyState is called after the change and again after the undo, because it copies parameter
    // values into the tree, which is where a mismatch would turn into a new step.
    p.parameters.copyState();
    ASSERT_TRUE (p.undoManager.undo());
    p.parameters.copyState();
    EXPECT_TRUE (p.undoManager.canRedo());
}

TEST (ProcessorState, ARestoreSetsEverySwitchAHostLeftBetweenOffAndOnOntoItsStepAndReportsIt)
{
    // Keeps the last value reported for each host index and ignores the processor-changed
    // callback.
    struct Reports : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            changed[index] = value;
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        std::map<int, float> changed;
    };

    TestProcessor p;
    std::map<int, float> switches; // host index → the step the state holds
    for (auto* parameter : p.getParameters())
    {
        if (dynamic_cast<juce::AudioParameterBool*> (parameter) == nullptr)
            continue;
        // Even-indexed switches are set to 0.97 and odd ones to 0.03, near their steps but not on
        // them. They are expected to land on 1 and 0.
        const bool on = parameter->getParameterIndex() % 2 == 0;
        parameter->setValueNotifyingHost (on ? 0.97f : 0.03f);
        switches[parameter->getParameterIndex()] = on ? 1.0f : 0.0f;
    }
    ASSERT_GT (switches.size(), 5u);

    // Values the host leaves on the steps of other parameters need nothing.
    p.parameters.getParameter ("Filter1Cutoff")->setValueNotifyingHost (0.12345f);
    p.parameters.getParameter ("Osc1Octave")->setValueNotifyingHost (0.4f);

    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    Reports reports;
    // The listener is attached only around the restore, so it records only the changes the restore
    // reports.
    p.addListener (&reports);
    p.setStateInformation (saved.getData(), (int) saved.getSize());
    p.removeListener (&reports);

    for (const auto& [index, step] : switches)
        EXPECT_EQ (p.getParameters()[index]->getValue(), step) << p.getParameters()[index]->getName (64);
    EXPECT_EQ (reports.changed, switches) << "reported exactly the parameters that moved onto their steps";
}

// A block with our root but not one usable value for a parameter of ours would reset every
// parameter to its default: it is refused like an unreadable preset, and the sound stays.
TEST (ProcessorState, ABlockWithoutOneUsableValueIsRefused)
{
    TestProcessor p;
    const auto& hostParameters = p.getKernel().getParameterList().getHostParameters();

    // Builds a block in which every host parameter is present and given the same value text.
    auto everyParameterAs = [&] (const juce::String& value)
    {
        juce::XmlElement xml ("Parameters");
        xml.setAttribute ("PresetName", "BROKEN");
        for (auto* parameter : hostParameters)
        {
            auto* child = xml.createNewChildElement ("PARAM");
            child->setAttribute ("id", juce::String (parameter->id));
            child->setAttribute ("value", value);
        }
        return blockOf (xml);
    };

    juce::XmlElement unknownIds ("Parameters");
    for (size_t i = 0; i < hostParameters.size(); ++i)
    {
        auto* child = unknownIds.createNewChildElement ("PARAM");
        // Every ID is prefixed with Other, so none of them matches a parameter.
        child->setAttribute ("id", "Other" + juce::String (hostParameters[i]->id));
        child->setAttribute ("value", "0.5");
    }

    juce::XmlElement withoutValues ("Parameters");
    for (auto* parameter : hostParameters)
        withoutValues.createNewChildElement ("PARAM")->setAttribute ("id", juce::String (parameter->id));

    juce::XmlElement onlyText ("Parameters");
    // 16*1024*1024/15 gives 1118481 repeats of a 15-character phrase, about 16.7 million
    // characters with no PARAM child.
    onlyText.addTextElement (juce::String::repeatedString ("no values here ", 16 * 1024 * 1024 / 15));

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "every value nan", everyParameterAs ("nan") },
        { "every value inf", everyParameterAs ("inf") },
        { "every value -inf", everyParameterAs ("-inf") },
        { "every value abc", everyParameterAs ("abc") },
        { "every value empty", everyParameterAs ("") },
        { "every value a lone exponent", everyParameterAs ("e") },
        { "only unknown IDs", blockOf (unknownIds) },
        { "PARAMs without values", blockOf (withoutValues) },
        { "16 MB of text and no PARAM", blockOf (onlyText) },
        { "an empty root", blockOf (juce::XmlElement ("Parameters")) },
    };

    // Volume and cutoff are moved off their defaults first. sound records every host value, so the
    // test can check that a refused block moved nothing at all.
    p.parameters.getParameter ("Volume")->setValueNotifyingHost (0.25f);
    p.parameters.getParameter ("Filter1Cutoff")->setValueNotifyingHost (0.7f);
    std::vector<float> sound;
    for (auto* parameter : hostParameters)
        sound.push_back (p.getParameterValue (parameter->index));
    const int callsBefore = p.recorder().setParameterCalls;

    for (const auto& [name, block] : cases)
    {
        // Each refused case leaves every value, the setParameter count and the reset flag
        // untouched.
        p.setStateInformation (block.getData(), (int) block.getSize());
        for (size_t i = 0; i < hostParameters.size(); ++i)
            ASSERT_EQ (p.getParameterValue (hostParameters[i]->index), sound[i])
                << name << ": " << hostParameters[i]->id;
        EXPECT_EQ (p.recorder().setParameterCalls, callsBefore) << name;
        EXPECT_FALSE (p.getKernel().resetRequested.load()) << name;
    }

    // One usable value is enough: that block is applied, the rest at their defaults.
    juce::XmlElement oneUsable ("Parameters");
    for (auto* parameter : hostParameters)
    {
        auto* child = oneUsable.createNewChildElement ("PARAM");
        child->setAttribute ("id", juce::String (parameter->id));
        // Only Volume gets a usable value, 6. Every other parameter is given nan.
        child->setAttribute ("value", parameter->id == "Volume" ? "6" : "nan");
    }
    const auto applied = blockOf (oneUsable);
    p.setStateInformation (applied.getData(), (int) applied.getSize());
    EXPECT_FLOAT_EQ (p.getParameterValue (Volume), 6.0f);
    // Cutoff goes back to its default of 3500, checked within 35 (1%) because of the host's step
    // grid.
    EXPECT_NEAR (p.getParameterValue (Filter1Cutoff), 3500.0f, 35.0f) << "the default";
    EXPECT_TRUE (p.getKernel().resetRequested.load());
}
