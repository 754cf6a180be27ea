/*
 * Builds the sample window's stack of waveform lanes, read heads and cursor layer, and passes the
 * owner's cursor, zoom, range and direction changes down to them. Waveform changes set fields on
 * every lane and raise its flags rather than painting; the next paint rebuilds the outline only
 * where needsNewOutline was raised. File drags open a reader for the first file and hand it to the
 * file delegate, once to judge while hovering and again to load on the drop.
 */
#include "ui/views/SampleView.h"
#include "ui/look/Palette.h"

#include <algorithm>

SampleWindow::SampleWindow (SampleControlViewDelegate* cursorDelegate)
{
    // Each lane gets 800 display points, one outline column per point.
    for (int i = 0; i < waveformCount; ++i)
        waveforms.push_back (std::make_unique<SampleWaveform> (800));
    readHeads = std::make_unique<SampleReadHeadsView>();
    controls = std::make_unique<SampleControlView> (cursorDelegate);

    for (auto& waveform : waveforms)
        addAndMakeVisible (*waveform);
    addAndMakeVisible (*readHeads);
    // Added last, the cursor layer lies over the lanes and read heads and so gets the clicks
    // first.
    addAndMakeVisible (*controls);

    setInterceptsMouseClicks (false, true);
}

SampleWindow::~SampleWindow()
{
    controls.reset();
    readHeads.reset();
    waveforms.clear();
}

void SampleWindow::resized()
{
    if (laneCount > 0)
    {
        // Lanes share the height evenly: 200 high over 2 lanes puts lane 1 at y 100 with height
        // 100. Waveforms beyond laneCount keep their old bounds.
        const float lane = (float) getHeight() / (float) laneCount;
        for (int i = 0; i < laneCount && i < (int) waveforms.size(); ++i)
            waveforms[(size_t) i]->setBounds (0, (int) ((float) i * lane), std::max (0, getWidth()),
                                              std::max (0, (int) lane));
    }
    // Both overlays cover the whole window, so a fraction of the sample lands on the same x in
    // them as in the lanes.
    readHeads->setBounds (getLocalBounds());
    controls->setBounds (getLocalBounds());
}

//==================================================================================================
SampleView::SampleView (SampleControlViewDelegate* cursorDelegate)
{
    window = std::make_unique<SampleWindow> (cursorDelegate);
    content = window.get();
    // The formats registered here are the ones openFirst can read and wildcardFor lists.
    formatManager.registerBasicFormats();
    addAndMakeVisible (*window);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

SampleView::~SampleView()
{
    content = nullptr;
    window.reset();
}

juce::String SampleView::wildcardFor (const juce::AudioFormatManager& manager)
{
    juce::StringArray patterns;
    // One pattern per extension of each known format, in registration order; an extension ".wav"
    // becomes "*.wav".
    for (int i = 0; i < manager.getNumKnownFormats(); ++i)
        for (const auto& extension : manager.getKnownFormat (i)->getFileExtensions())
            patterns.add ("*" + extension);
    return patterns.joinIntoString (",");
}

juce::String SampleView::getAudioFileWildcard() const { return wildcardFor (formatManager); }

//==================================================================================================
void SampleView::setReverse (bool r)
{
    for (auto& waveform : window->waveforms)
    {
        waveform->reverse = r;
        // Reversing changes which samples every column reads, so peaks are read again and the
        // outline is rebuilt.
        waveform->updatePeaks();
        waveform->needsRepaint = waveform->needsNewOutline = true;
    }
}

void SampleView::placeCursor (size_t index, float p, bool repaintLayer)
{
    auto& controls = *window->controls;
    // The index must name an existing cursor of the layer.
    controls.cursors[index]->position = p;
    // The layer's resized places every cursor from its position, so the new value takes effect in
    // the layout.
    controls.resized();
    if (repaintLayer)
        controls.repaint();
}

void SampleView::setFirstCursor (float p)
{
    placeCursor (0, p, false);
    for (auto& waveform : window->waveforms)
    {
        // The lanes redraw the stretch between the first and second cursor in the accent gradient,
        // so each lane keeps its own copy of both positions.
        waveform->firstCursor = p;
        waveform->needsRepaint = true;
    }
}

void SampleView::setSecondCursor (float p)
{
    placeCursor (1, p, true);
    for (auto& waveform : window->waveforms)
    {
        waveform->secondCursor = p;
        waveform->needsRepaint = true;
    }
}

void SampleView::setThirdCursor (float p)
{
    // The third cursor only bounds the region, which the lanes do not draw.
    placeCursor (2, p, true);
}

void SampleView::zoomGestureStarted()
{
    // While zooming is set the cursor layer draws its line at the anchor.
    window->controls->zooming = true;
    window->controls->repaint();
}

void SampleView::zoomGestureEnded()
{
    window->controls->zooming = false;
    window->controls->repaint();
}

void SampleView::visibleRangeChanged (float start, float end, float anchor)
{
    for (auto& waveform : window->waveforms)
    {
        // Every lane takes the new range, reads its peaks again and rebuilds its outline; the
        // anchor goes to the cursor layer for its zoom line.
        waveform->visibleStart = start;
        waveform->visibleEnd = end;
        waveform->updatePeaks();
        waveform->needsRepaint = waveform->needsNewOutline = true;
    }
    window->controls->anchor = anchor;
    window->controls->repaint();
}

//==================================================================================================
void SampleView::paint (juce::Graphics& g)
{
    // The tint lasts from fileDragEnter until the drag leaves or the files are dropped.
    if (dragHover)
        g.fillAll (juce::Colour (Palette::light).withAlpha (0.05f));
}

std::unique_ptr<juce::AudioFormatReader> SampleView::openFirst (const juce::StringArray& files)
{
    // Only the first file is tried, and only as an absolute path; a relative name gives null
    // before any file is opened.
    if (files.isEmpty() || ! juce::File::isAbsolutePath (files[0]))
        return nullptr;
    return std::unique_ptr<juce::AudioFormatReader> (formatManager.createReaderFor (juce::File (files[0])));
}

bool SampleView::isInterestedInFileDrag (const juce::StringArray& files)
{
    // The reader is only opened for the delegate to judge; without one no file is wanted.
    if (fileDelegate == nullptr)
        return false;

    // The reader goes to the delegate whatever it answers, so the drop cannot reuse it;
    // filesDropped opens the file again.
    auto reader = openFirst (files);
    return reader != nullptr && fileDelegate->acceptsSample (std::move (reader));
}

void SampleView::fileDragEnter (const juce::StringArray&, int, int)
{
    dragHover = true;
    repaint();
}

void SampleView::fileDragExit (const juce::StringArray&)
{
    dragHover = false;
    repaint();
}

void SampleView::filesDropped (const juce::StringArray& files, int, int)
{
    // Without a delegate or a readable first file the drop only clears the tint.
    if (fileDelegate != nullptr)
        if (auto reader = openFirst (files))
            fileDelegate->loadSample (std::move (reader));

    dragHover = false;
    repaint();
}
