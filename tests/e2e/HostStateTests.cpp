/*
 * Drives the built module's saved state the way a host does: each test creates instances through
 * HostedPexis, saves with componentState and loads with restoreComponentState. It checks the saved
 * block's byte layout, a round trip into a second instance, and that broken, hostile or value-less
 * blocks change neither the parameters nor what is saved next. It also checks that a restore
 * leaves stepped parameters exactly on their steps. The three helpers below are shared by every
 * test: they read values by index, set one by ID, and parse a block as binary XML.
 */
#include <gtest/gtest.h>

#include "e2e/HostedPexis.h"

#include <cmath>
#include <random>

namespace
{
// Reads the normalised values of the module's own parameters in host index order. Comparing two
// instances this way assumes both list their parameters in the same order.
std::vector<float> values (juce::AudioPluginInstance& p)
{
    std::vector<float> v;
    for (int i = 0; i < HostedPexis::kOwnParameterCount; ++i)
        v.push_back (p.getParameters()[i]->getValue());
    return v;
}

// ASSERT_NE inside a void helper returns only from the helper, so a missing ID is recorded as a
// failure while the calling test goes on.
void set (juce::AudioPluginInstance& p, const char* id, float normalised)
{
    auto* parameter = HostedPexis::findParameter (p, id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (normalised);
}

// Gives null when the block does not hold the binary XML layout that the first test checks byte by
// byte.
std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}
}

TEST (HostState, SavedBlockHasTheMagicTheLengthAndOneParamPerHostParameter)
{
    auto plugin = HostedPexis::create();
    ASSERT_NE (plugin, nullptr);
    const auto block = HostedPexis::componentState (*plugin);
    // Anything over 9 bytes leaves room for the 8-byte header, at least one byte of text and the
    // closing zero.
    ASSERT_GT (block.getSize(), 9u);

    const auto* bytes = static_cast<const char*> (block.getData());
    EXPECT_EQ (std::string (bytes, 4), "VC2!");
    // The length covers only the text. For example, a length of 1000 puts the text in bytes 8 to
    // 1007 and the zero in byte 1008, so the block needs at least 1009 bytes.
    const auto length = juce::ByteOrder::littleEndianInt (bytes + 4);
    // Magic, length, text, one zero byte; the VST3 wrapper appends its own private data after.
    ASSERT_LE ((size_t) length + 9, block.getSize());
    EXPECT_EQ (bytes[8 + length], 0);

    const juce::String text = juce::String::fromUTF8 (bytes + 8, (int) length);
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters"));
    // The whole document is written as one line.
    EXPECT_FALSE (text.containsChar ('\n'));

    const auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("Parameters"));
    // There is exactly one child per own parameter, and the loop below requires each one to be a
    // PARAM carrying both id and value.
    EXPECT_EQ (xml->getNumChildElements(), HostedPexis::kOwnParameterCount);
    int params = 0;
    for (auto* child : xml->getChildIterator())
        params += child->hasTagName ("PARAM") && child->hasAttribute ("id") && child->hasAttribute ("value");
    EXPECT_EQ (params, HostedPexis::kOwnParameterCount);
    EXPECT_EQ (xml->getStringAttribute ("PresetName"), "BASS SEQUENCE")
        << "the default preset, as the library names it";
    // A fresh instance reports its preset as unmodified.
    EXPECT_EQ (xml->getStringAttribute ("HasPresetBeenModified"), "0");
}

TEST (HostState, RestoringIntoASecondInstanceReproducesEveryValueAndThePresetName)
{
    auto first = HostedPexis::create();
    auto second = HostedPexis::create();
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    // Moving any parameter marks the preset as modified, which the saved block must record as "1".
    set (*first, "Filter1Cutoff", 0.25f);
    set (*first, "Volume", 0.8f);
    set (*first, "Osc1Octave", 1.0f);
    set (*first, "PolyMode", 1.0f);
    set (*first, "Lfo1SyncRate", 0.5f);

    const auto saved = HostedPexis::componentState (*first);
    const auto savedXml = xmlOf (saved);
    ASSERT_NE (savedXml, nullptr);
    EXPECT_EQ (savedXml->getStringAttribute ("HasPresetBeenModified"), "1");

    HostedPexis::restoreComponentState (*second, saved);
    const auto a = values (*first), b = values (*second);
    for (int i = 0; i < HostedPexis::kOwnParameterCount; ++i)
        EXPECT_NEAR (a[(size_t) i], b[(size_t) i], 1.0e-5f) << first->getParameters()[i]->getName (64);

    const auto again = xmlOf (HostedPexis::componentState (*second));
    ASSERT_NE (again, nullptr);
    // The preset name is compared ignoring case.
    EXPECT_TRUE (again->getStringAttribute ("PresetName").equalsIgnoreCase (savedXml->getStringAttribute ("PresetName")));
    EXPECT_EQ (again->getStringAttribute ("HasPresetBeenModified"), "1");
}

TEST (HostState, BrokenBlocksLeaveTheInstanceUnchanged)
{
    auto plugin = HostedPexis::create();
    ASSERT_NE (plugin, nullptr);
    set (*plugin, "Volume", 0.3f);
    const auto before = values (*plugin);

    std::vector<juce::MemoryBlock> blocks;
    // This block has a correct magic and a length of 1, with the single text byte '<'. It has no
    // closing zero and is not valid XML.
    const char nine[] = { 'V', 'C', '2', '!', 1, 0, 0, 0, '<' };
    blocks.emplace_back (nine, sizeof (nine));

    juce::MemoryBlock otherRoot;
    // This is well-formed binary XML, but its root is not Parameters.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("Settings"), otherRoot);
    blocks.push_back (otherRoot);

    // The fixed seed makes the noise the same on every run. Sizes 0, 3 and 8 are shorter than or
    // equal to the header.
    std::mt19937 random (1234);
    for (int n : { 0, 3, 8, 64, 5000 })
    {
        juce::MemoryBlock noise ((size_t) n);
        for (size_t i = 0; i < noise.getSize(); ++i)
            noise[i] = (char) random();
        blocks.push_back (noise);
    }

    for (const auto& b : blocks)
    {
        // Success is judged only by the parameter values, which must stay within 1e-6 after each
        // block.
        HostedPexis::restoreComponentState (*plugin, b);
        const auto after = values (*plugin);
        for (int i = 0; i < HostedPexis::kOwnParameterCount; ++i)
            EXPECT_NEAR (after[(size_t) i], before[(size_t) i], 1.0e-6f)
                << plugin->getParameters()[i]->getName (64) << ", block of " << b.getSize() << " bytes";
    }
}

namespace
{
    // A host thread with a small stack, as some hosts give the threads that load projects.
struct SmallStackThread : juce::Thread
{
    // The second argument gives the thread a stack of 1024 * 1024 bytes.
    explicit SmallStackThread (std::function<void()> job)
        : juce::Thread ("restore", 1024 * 1024), work (std::move (job))
    {}
    void run() override { work(); }
    std::function<void()> work;
};
}

TEST (HostState, HostileBlocksAreRefusedAndLeaveNothingBehind)
{
    auto plugin = HostedPexis::create();
    ASSERT_NE (plugin, nullptr);
    set (*plugin, "Volume", 0.3f);
    const auto before = values (*plugin);
    // After a refused restore, the next save must have this same size, showing that nothing from
    // the hostile text was kept.
    const auto plainSize = HostedPexis::componentState (*plugin).getSize();

    auto blockOf = [] (const juce::String& body)
    {
        // The block is built by hand rather than with copyXmlToBinary, so the body reaches the
        // parser exactly as written. writeInt stores the length little-endian.
        const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <Parameters>" + body + "</Parameters>";
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.write ("VC2!", 4);
        out.writeInt ((int) text.getNumBytesAsUTF8());
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        out.writeByte (0);
        out.flush();
        return block;
    };

    // Each holds a valid PARAM, so only its shape is wrong: 30,000 levels in about 210 KB
    // overflowed the stack; a processing instruction followed by text made the parser loop.
    const juce::String param ("<PARAM id=\"Volume\" value=\"6\"/>");
    const std::pair<const char*, juce::String> cases[] = {
        { "nested 30,000 levels",
          juce::String::repeatedString ("<a>", 30000) + param + juce::String::repeatedString ("</a>", 30000) },
        { "a processing instruction before text", param + "<?x?>text" },
    };

    for (const auto& [name, body] : cases)
    {
        const auto block = blockOf (body);

        // The host side takes the message manager's lock to restore, so this thread keeps
        // dispatching messages while it waits.
        SmallStackThread restore ([&] { HostedPexis::restoreComponentState (*plugin, block); });
        ASSERT_TRUE (restore.startThread());
        // The main thread pumps messages in 10 ms slices until the restore thread ends. If the
        // restore hangs, the 20-second deadline ends the loop and the assertion below fails.
        const auto deadline = juce::Time::getMillisecondCounter() + 20000;
        while (restore.isThreadRunning() && juce::Time::getMillisecondCounter() < deadline)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        ASSERT_FALSE (restore.isThreadRunning()) << name << ": the restore never returned";

        const auto after = values (*plugin);
        for (int i = 0; i < HostedPexis::kOwnParameterCount; ++i)
            EXPECT_NEAR (after[(size_t) i], before[(size_t) i], 1.0e-6f)
                << name << ", " << plugin->getParameters()[i]->getName (64);
        EXPECT_EQ (HostedPexis::componentState (*plugin).getSize(), plainSize) << name;
    }
}

TEST (HostState, ARestoreReadsBackEveryValueOnItsStepWhateverTheHostHeldBefore)
{
    // A host (or a validator) moves every parameter to a value of its own between the steps, saves,
    // and restores that block: every restored step equals the one already held, so nothing moves.
    // The host must still read each value back on its step, exactly as an instance that held
    // nothing before reads it.
    auto host = HostedPexis::create();
    auto fresh = HostedPexis::create();
    ASSERT_NE (host, nullptr);
    ASSERT_NE (fresh, nullptr);

    // Random values with a fixed seed put most parameters off their steps before saving.
    std::mt19937 random (0xabd454);
    std::uniform_real_distribution<float> between (0.0f, 1.0f);
    for (int i = 0; i < HostedPexis::kOwnParameterCount; ++i)
        host->getParameters()[i]->setValueNotifyingHost (between (random));

    const auto saved = HostedPexis::componentState (*host);
    // Restoring a block into the same instance means every value already equals the stored one.
    HostedPexis::restoreComponentState (*host, saved);
    HostedPexis::restoreComponentState (*fresh, saved);

    int switches = 0;
    for (int i = 0; i < HostedPexis::kOwnParameterCount; ++i)
    {
        auto* parameter = host->getParameters()[i];
        const float value = parameter->getValue();
        EXPECT_NEAR (value, fresh->getParameters()[i]->getValue(), 1.0e-6f) << parameter->getName (64);

        // A switch has two steps, 0 and 1; continuous parameters report no count of their own.
        const int steps = parameter->getNumSteps();
        // The test requires more than five switches, so the step check covers enough two-step
        // parameters.
        switches += steps == 2 ? 1 : 0;
        // Parameters reporting more than 1000 steps are left out. For example, with 4 steps a
        // value of 0.3333 gives position 1.0 and passes, while 0.5 gives 1.5 and fails.
        if (steps > 1 && steps <= 1000)
        {
            const float position = value * (float) (steps - 1);
            EXPECT_NEAR (position, std::round (position), 1.0e-3f) << parameter->getName (64) << " at " << value;
        }
    }
    EXPECT_GT (switches, 5);
}

// A state with our root but no usable value for any parameter of ours is refused through the
// module's own setState: the values, the sound and the preset name the host saves stay.
TEST (HostState, StatesWithoutOneUsableValueAreRefused)
{
    auto plugin = HostedPexis::create();
    ASSERT_NE (plugin, nullptr);
    set (*plugin, "Volume", 0.3f);
    set (*plugin, "Filter1Cutoff", 0.8f);
    const auto before = values (*plugin);
    // The preset name saved here must still be the one saved after each refused block.
    const auto savedBefore = xmlOf (HostedPexis::componentState (*plugin));
    ASSERT_NE (savedBefore, nullptr);

    auto blockOf = [] (const juce::String& body)
    {
        juce::MemoryBlock block;
        // The root names the preset ELSEWHERE. A refused state must not let this name reach the
        // next save.
        juce::AudioProcessor::copyXmlToBinary (*juce::parseXML ("<Parameters PresetName=\"ELSEWHERE\">" + body
                                                                + "</Parameters>"),
                                               block);
        return block;
    };

    auto everyParameterAs = [&] (const juce::String& value)
    {
        juce::String body;
        for (int i = 0; i < HostedPexis::kOwnParameterCount; ++i)
        {
            // The 1024-character limit keeps long IDs from being cut short.
            const auto id = plugin->getParameters()[i]->getName (1024); // the module names each parameter by its ID
            body << "<PARAM id=\"" << id << "\" value=\"" << value << "\"/>";
        }
        return blockOf (body);
    };

    // These cover non-finite, non-numeric and empty values, and IDs the module does not have.
    // "volume" differs from the real ID only in case, so it must count as unknown. About 1.1
    // million repeats of a 15-character string give roughly 16 MB of text with no PARAM at all.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "every value nan", everyParameterAs ("nan") },
        { "every value inf", everyParameterAs ("inf") },
        { "every value abc", everyParameterAs ("abc") },
        { "every value empty", everyParameterAs ("") },
        { "only unknown IDs", blockOf ("<PARAM id=\"NotOurs\" value=\"1\"/><PARAM id=\"volume\" value=\"0.5\"/>") },
        { "16 MB of text", blockOf (juce::String::repeatedString ("no values here ", 16 * 1024 * 1024 / 15)) },
    };

    for (const auto& [name, block] : cases)
    {
        HostedPexis::restoreComponentState (*plugin, block);
        const auto after = values (*plugin);
        for (int i = 0; i < HostedPexis::kOwnParameterCount; ++i)
            ASSERT_NEAR (after[(size_t) i], before[(size_t) i], 1.0e-6f)
                << name << ", " << plugin->getParameters()[i]->getName (64);

        const auto saved = xmlOf (HostedPexis::componentState (*plugin));
        ASSERT_NE (saved, nullptr) << name;
        EXPECT_EQ (saved->getStringAttribute ("PresetName"), savedBefore->getStringAttribute ("PresetName")) << name;
        // The flag stays "1" because Volume and Filter1Cutoff were set before any restore.
        EXPECT_EQ (saved->getStringAttribute ("HasPresetBeenModified"), "1") << name;
    }
}
