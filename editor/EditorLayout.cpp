// The window's size and layout: its default size from the main display and the design's scale
// limits, the metrics it writes from that size, and where the design, header, page selector and
// overlays go.

#include "editor/Editor.h"
#include "ui/look/Palette.h"

#include "editor/design/Page.h"
#include "editor/design/Section.h"
#include "editor/header/PluginHeader.h"
#include "processor/PluginProcessor.h"
#include "ui/LayoutMetrics.h"

#include <algorithm>
#include <cmath>

Editor::DisplayWidthSource Editor::displayWidthSource = &Editor::mainDisplayUserAreaWidth;

std::optional<float> Editor::mainDisplayUserAreaWidth()
{
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return (float) display->userArea.getWidth();
    return std::nullopt;
}

void Editor::paint (juce::Graphics& g) { g.fillAll (juce::Colour (Palette::background)); }

std::unique_ptr<juce::ComponentTraverser> Editor::createKeyboardFocusTraverser()
{
    return KeyboardFocusGuard::createTraverser();
}

void Editor::sizeWindow()
{
    const float w = (float) design->width, h = (float) design->height;

    setResizable (false, true);

    // The default is 0.8 of the main display's width, but never below the smallest size the
    // limits allow (a display narrower than 875 px would otherwise open the window below them)
    // and never above the design's own size.
    float defaultWidth = w;
    if (const auto displayWidth = displayWidthSource != nullptr ? displayWidthSource() : std::nullopt)
        defaultWidth = std::min (w, 0.8f * *displayWidth);
    defaultWidth = std::clamp (defaultWidth, w * design->minScale, w);
    const float defaultHeight = (h * defaultWidth) / w;

    setResizeLimits ((int) (w * design->minScale), (int) (h * design->minScale), (int) (w * design->maxScale),
                     (int) (h * design->maxScale));
    getConstrainer()->setFixedAspectRatio (std::max (0.0, (double) (defaultWidth / defaultHeight)));

    // Every editor sizes its own controls from the default height, also when it reopens at the
    // size its processor remembers.
    layoutMetrics.writeDefaultSize (defaultHeight, (int) design->pages.size(), processor->hasKeyboard());

    if (processor->hasSavedEditorSize)
    {
        setSize ((int) processor->savedEditorWidth, (int) processor->savedEditorHeight);
        return;
    }

    setSize ((int) defaultWidth, (int) defaultHeight);
    processor->savedEditorWidth = defaultWidth;
    processor->savedEditorHeight = defaultHeight;
    processor->hasSavedEditorSize = true;
}

void Editor::resized()
{
    const float wf = (float) getWidth(), hf = (float) getHeight();
    layoutMetrics.writeCurrentHeight (hf);

    const float zoom = hf / layoutMetrics.referenceHeight;
    const float hh = zoom * layoutMetrics.headerHeight;
    const float ps = zoom * layoutMetrics.pageSelectorHeight;
    const float kb = zoom * layoutMetrics.keyboardHeight;

    if (header != nullptr)
        header->setBounds (0, 0, (int) wf, (int) hh);

    for (auto* page : design->pages)
        page->setBounds (0, (int) (ps + hh), (int) wf, (int) (hf - hh - ps - kb));

    if (design->pages.size() >= (size_t) pagesForSelector)
        pageSelector->setBounds (0, (int) hh, (int) wf, (int) ps);

    if (header != nullptr)
    {
        const juce::Rectangle<int> overlayArea (juce::roundToInt (0.0f), juce::roundToInt (hh), juce::roundToInt (wf),
                                                juce::roundToInt (hf - hh - kb));
        for (auto* overlay : overlays())
            overlay->setBounds (overlayArea);
    }

    if (sizeTrackingEnabled)
    {
        processor->savedEditorWidth = wf;
        processor->savedEditorHeight = hf;
    }
}

void Editor::pageSelected (int pageIndex)
{
    for (size_t j = 0; j < design->pages.size(); ++j)
    {
        auto* page = design->pages[j];
        if ((int) j == pageIndex)
            for (auto& entry : page->entries)
                page->addAndMakeVisible (*entry.section);
        page->setVisible ((int) j == pageIndex);
    }
    processor->lastPageIndex = pageIndex;
}
