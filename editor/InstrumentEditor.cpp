/*
 * Adds the performance strip to the editor window. It fits the strip into the bottom band,
 * refreshes it on each tick and counts the host input mirrored into it as movement. The user's
 * keys and wheels are forwarded to KeyboardMidi.
 */
#include "editor/InstrumentEditor.h"

#include "engine/midi/MidiKernel.h"
#include "processor/InstrumentProcessor.h"
#include "ui/LayoutMetrics.h"
#include "ui/controls/ContainerBuilder.h"
#include "ui/keyboard/PerformanceView.h"

InstrumentEditor::InstrumentEditor (InstrumentProcessor& processorIn, std::unique_ptr<PluginDesign> designIn,
                                    std::unique_ptr<ContainerBuilder> builder, UrlLauncher& launcher)
    : Editor (processorIn, std::move (designIn), std::move (builder), launcher), instrumentProcessor (&processorIn),
      keyboardMidi (dynamic_cast<MidiKernel*> (&processorIn.getKernel()))
{
    // The editor is both the key and the wheel delegate, so the strip's presses come back through
    // keyboardNoteOn, keyboardNoteOff and wheelMoved below.
    performanceView = std::make_unique<PerformanceView> (this, this);
    instrumentProcessor->setPerformanceDelegate (performanceView.get());
    addAndMakeVisible (*performanceView);
    // The base constructor laid the window out before the strip existed, which is why resized
    // skips a null strip; this call places it.
    resized();
}

InstrumentEditor::~InstrumentEditor()
{
    stopListening();
    // The processor lets go of the strip before it is deleted, so no mirror call lands in a
    // destroyed view.
    instrumentProcessor->setPerformanceDelegate (nullptr);
    removeChildComponent (performanceView.get());
    performanceView.reset();
}

void InstrumentEditor::resized()
{
    // Runs first: it writes currentHeight, which the band's height below reads.
    Editor::resized();
    if (performanceView == nullptr)
        return;

    // A height of 900 against a reference of 600 with a keyboardHeight of 60 gives a band of 90 px
    // starting at 810.
    const float kb = layoutMetrics.currentHeight / layoutMetrics.referenceHeight * layoutMetrics.keyboardHeight;
    const float top = (float) getHeight() - kb;
    performanceView->setBounds (0, (int) top, getWidth(), (int) kb);
}

void InstrumentEditor::tick()
{
    Editor::tick();
    performanceView->refresh();
}

bool InstrumentEditor::takeMovement()
{
    const bool moved = Editor::takeMovement();
    // Both the base check and takeMirrored run on every call, so neither source of movement is
    // left untaken.
    return performanceView->takeMirrored() || moved;
}

void InstrumentEditor::keyboardNoteOn (int note) { keyboardMidi.keyboardNoteOn (note); }

void InstrumentEditor::keyboardNoteOff (int note) { keyboardMidi.keyboardNoteOff (note); }

void InstrumentEditor::wheelMoved (int index, float value) { keyboardMidi.wheelMoved (index, value); }
