#pragma once

#include "editor/Editor.h"
#include "ui/keyboard/KeyboardKeyDelegate.h"
#include "ui/keyboard/KeyboardMidi.h"
#include "ui/keyboard/WheelViewDelegate.h"

#include <memory>

class InstrumentProcessor;
class PerformanceView;

/*
    The editor of an instrument: the editor window plus the performance strip (pitch wheel,
    modulation wheel, 128 keys) in the bottom band that the pages leave free.

    What the user plays on the strip becomes channel-1 MIDI (KeyboardMidi) posted to the engine's
    keyboard queue, never fed into the engine's MIDI intake from this thread: the audio thread owns
    that intake. The host's notes and wheels come the other way: the processor mirrors them into
    the strip from the audio thread, and the tick draws them. A mirrored wheel position is shown
    without notification, so it never returns to the engine as a move of the user's.

    The strip is handed to the processor once built and taken back (setPerformanceDelegate waits
    for a mirror call still inside it) before it is deleted. Deleting it releases every key still
    held with the mouse, which posts that key's note-off, so closing the window never leaves a
    note hanging.
*/
class InstrumentEditor : public Editor, public KeyboardKeyDelegate, public WheelViewDelegate
{
public:
    InstrumentEditor (InstrumentProcessor& processor, std::unique_ptr<PluginDesign> design,
                      std::unique_ptr<ContainerBuilder> builder, UrlLauncher& launcher = getSystemUrlLauncher());
    ~InstrumentEditor() override;

    void resized() override;
    void tick() override;

    void keyboardNoteOn (int note) override;
    void keyboardNoteOff (int note) override;
    void wheelMoved (int index, float value) override;

    PerformanceView& getPerformanceView() noexcept { return *performanceView; }

    InstrumentProcessor* instrumentProcessor; // not owned

protected:
    bool takeMovement() override;

private:
    KeyboardMidi keyboardMidi; // declared before the strip, whose keys post through it as they go
    std::unique_ptr<PerformanceView> performanceView;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InstrumentEditor)
};
