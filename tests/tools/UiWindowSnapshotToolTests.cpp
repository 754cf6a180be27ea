// pexis_snapshot's --play, as a person looking at its picture sees it: the played key is lit.
// The tool opens real windows on the X server, so this runs alone (suite names starting UiWindow).

#if defined(PEXIS_SNAPSHOT)

#include "TemporaryHome.h"
#include "editor/InstrumentEditor.h"
#include "processor/PexisProcessor.h"
#include "ui/GuiTestHarness.h"
#include "ui/keyboard/PerformanceView.h"

#include <gtest/gtest.h>

namespace
{
juce::Image snapshot (const juce::File& out, const juce::StringArray& options)
{
    out.deleteFile();
    juce::ChildProcess tool;
    juce::StringArray command { PEXIS_SNAPSHOT, "--out", out.getFullPathName() };
    command.addArray (options);
    EXPECT_TRUE (tool.start (command));
    const auto log = tool.readAllProcessOutput();
    EXPECT_EQ (tool.getExitCode(), 0u) << log;
    return juce::ImageFileFormat::loadFrom (out);
}

    /** Where the key's own fill shows in a 1400 x 590 editor at the screen's origin: the middle
        of a black key, a white key low down, below the black keys beside it. */
juce::Point<int> keyFillPoint (int note)
{
    PexisProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    auto* instrument = dynamic_cast<InstrumentEditor*> (editor.get());
    if (instrument == nullptr)
        return {};
    editor->setSize (1400, 590);
    auto& key = instrument->getPerformanceView().getKeyboard().key (note);
    const auto area = editor->getLocalArea (&key, key.getLocalBounds());
    const bool black = juce::MidiMessage::isMidiNoteBlack (note);
    return { area.getCentreX(), area.getY() + (int) ((black ? 0.5f : 0.85f) * (float) area.getHeight()) };
}

bool isLit (juce::Colour c)
{
    return Gui::near (c, juce::Colour (0xffffa600), 12) || Gui::near (c, juce::Colour (0xff00b8f8), 12);
}
}

TEST (UiWindowSnapshotTool, PlayLightsThePlayedKey)
{
    ASSERT_TRUE (Gui::screenIsLargeEnough());
    TemporaryHome home;
    const juce::File folder (PEXIS_TEST_ARTIFACTS_DIR);
    ASSERT_TRUE (folder.createDirectory());

    const auto quiet = snapshot (folder.getChildFile ("snapshot-no-note.png"), {});
    ASSERT_TRUE (quiet.isValid());

    // Low, middle and high; white keys and a black one.
    for (const int note : { 36, 60, 61, 96 })
    {
        SCOPED_TRACE ("note " + std::to_string (note));
        const auto playing = snapshot (folder.getChildFile ("snapshot-playing-" + juce::String (note) + ".png"),
                                       { "--play", juce::String (note) });
        ASSERT_TRUE (playing.isValid());
        ASSERT_EQ (playing.getBounds(), quiet.getBounds());

        const auto at = keyFillPoint (note);
        ASSERT_TRUE (quiet.getBounds().contains (at));
        EXPECT_FALSE (isLit (quiet.getPixelAt (at.x, at.y))) << Gui::hex (quiet.getPixelAt (at.x, at.y));
        EXPECT_TRUE (isLit (playing.getPixelAt (at.x, at.y)))
            << "the key shows " << Gui::hex (playing.getPixelAt (at.x, at.y));

        // The neighbouring keys stay dark.
        for (const int other : { note - 2, note + 2 })
        {
            const auto beside = keyFillPoint (other);
            EXPECT_FALSE (isLit (playing.getPixelAt (beside.x, beside.y))) << "key " << other;
        }
    }
}

#endif
