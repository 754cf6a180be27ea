#pragma once

#include "ui/views/SampleControlView.h"
#include "ui/views/SampleReadHeadsView.h"
#include "ui/views/SampleWaveform.h"
#include "ui/views/ZoomAndPanView.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <vector>

/** Takes the audio files dropped on a sample view. Every reader handed over becomes the
    delegate's, whether it is accepted or not. */
class SampleFileDelegate
{
public:
    virtual ~SampleFileDelegate() = default;
    virtual bool acceptsSample (std::unique_ptr<juce::AudioFormatReader>) = 0;
    virtual void loadSample (std::unique_ptr<juce::AudioFormatReader>) = 0;
};

/*
    The zoomed content of a sample view: the waveform lanes stacked top to bottom, with the read
    heads and then the cursor layer over all of them, so the cursors lie on top. The window is
    as wide as the whole sample at the current zoom; it paints nothing and takes no clicks
    itself, only its children do.
*/
class SampleWindow : public UIView
{
public:
    explicit SampleWindow (SampleControlViewDelegate*);
    ~SampleWindow() override;

    void resized() override;

    int waveformCount = 2;
    int laneCount = 2;
    std::vector<std::unique_ptr<SampleWaveform>> waveforms;
    std::unique_ptr<SampleReadHeadsView> readHeads;
    std::unique_ptr<SampleControlView> controls;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleWindow)
};

/*
    A sample shown in two lanes, zoomed and panned by mouse (ZoomAndPanView), with three cursors
    and a region over it, that also takes audio files dropped on it. A dropped file is opened
    through the formats this build registers and handed to the file delegate; without a delegate
    every file is refused and no reader stays open. While a file hovers over an accepting view the
    view is tinted.
*/
class SampleView : public ZoomAndPanView, public juce::FileDragAndDropTarget
{
public:
    explicit SampleView (SampleControlViewDelegate* cursorDelegate);
    ~SampleView() override;

    /** The file patterns of the registered formats ("*.wav,*.bwf,..."), no comma at the end. */
    juce::String getAudioFileWildcard() const;
    static juce::String wildcardFor (const juce::AudioFormatManager&);

    void setReverse (bool);
    void setFirstCursor (float position);
    void setSecondCursor (float position);
    void setThirdCursor (float position);

    void zoomGestureStarted() override;
    void zoomGestureEnded() override;
    void visibleRangeChanged (float start, float end, float anchor) override;

    void paint (juce::Graphics&) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    SampleFileDelegate* fileDelegate = nullptr; // not owned
    std::unique_ptr<SampleWindow> window;
    juce::AudioFormatManager formatManager;
    bool dragHover = false;

private:
    /** Moves a cursor of the cursor layer and lays the layer out again. */
    void placeCursor (size_t index, float position, bool repaintLayer);

    /** A reader for the first file, or null when there is none or no registered format reads it. */
    std::unique_ptr<juce::AudioFormatReader> openFirst (const juce::StringArray& files);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleView)
};
