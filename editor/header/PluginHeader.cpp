/*
 * Builds and lays out the editor's top bar and routes its buttons and the preset browser's
 * requests. The constructor creates the overlays, button images and click handlers. resized places
 * every child from the header's size and the layout metrics. refresh, run on each editor tick,
 * picks up the preset manager's name flag and any newly known help address or release. Each
 * browser callback goes on to the delegate, which may be null, and the preset manager may be null
 * as well, so each path checks first.
 */
#include "editor/header/PluginHeader.h"
#include "ui/look/Palette.h"

#include "PexisBinaryData.h"
#include "presets/PresetManager.h"
#include "ui/LayoutMetrics.h"
#include "ui/ProductInfo.h"
#include "ui/icons/IconPath.h"

#include <algorithm>

namespace
{
std::unique_ptr<juce::Drawable> drawableFromSvg (const char* data, int size)
{
    // The embedded bytes are read as UTF-8 text, and a document that does not parse yields null
    // instead of a drawable.
    const auto document = juce::XmlDocument::parse (juce::String::fromUTF8 (data, size));
    return document != nullptr ? juce::Drawable::createFromSVG (*document) : nullptr;
}

    /** The same image in every state, dimmer under the mouse and more so while pressed. */
void setIconImages (juce::ImageButton& button, const juce::Image& image, bool resizeNow)
{
    // All three states draw the same image with no overlay colour and differ only in opacity (1,
    // 0.9, 0.6). Images rescale to the button with their proportions kept.
    const juce::Colour none (0x00000000);
    button.setImages (resizeNow, true, true, image, 1.0f, none, image, 0.9f, none, image, 0.6f, none, 0.0f);
}

    /** buttonColourId, textColourOnId and buttonOnColourId. */
void setButtonColours (juce::TextButton& button, juce::uint32 fill, juce::uint32 outline, juce::uint32 pressed)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (fill));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (outline));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (pressed));
}
}

PluginHeader::PluginHeader (const juce::XmlElement* appIconSvg, const juce::Image& headerImage,
                            const juce::Image& aboutImage, const std::vector<juce::String>& presetCategories,
                            bool hasPresetPackInfo, const juce::String& productIdentifier, UrlLauncher& launcherIn)
    : overlaysManager (std::make_unique<OverlaysManager> (this, appIconSvg, aboutImage, presetCategories,
                                                          hasPresetPackInfo, launcherIn)),
      presetBrowser (overlaysManager->presetBrowser.get()), launcher (launcherIn)
{
    // The button copies the drawables it is given.
    const auto help = drawableFromSvg (PexisBinaryData::HELP_svg, PexisBinaryData::HELP_svgSize);
    helpButton.setImages (help.get());
    const auto logo = drawableFromSvg (PexisBinaryData::LOGO_svg, PexisBinaryData::LOGO_svgSize);
    websiteButton.setImages (logo.get());

    // Only one of the two application buttons becomes a child. resized still gives both of them
    // bounds, and the other one simply never shows.
    if (appIconSvg != nullptr)
    {
        const auto icon = juce::Drawable::createFromSVG (*appIconSvg);
        appIconButton.setImages (icon.get());
        addAndMakeVisible (appIconButton);
    }
    else
    {
        // This uses the same opacities as setIconImages but does not resize the button to the
        // image now.
        const juce::Colour none (0x00000000);
        appImageButton.setImages (false, true, true, headerImage, 1.0f, none, headerImage, 0.9f, none, headerImage,
                                  0.6f, none, 0.0f);
        addAndMakeVisible (appImageButton);
    }

    // Drawn once at 100 pixels; the buttons scale them to their size.
    const auto undoPath = UndoPath().createPath (0.0f, 0.0f, 100.0f, 100.0f);
    const auto dicePath = DicePath().createPath (0.0f, 0.0f, 100.0f, 100.0f);
    setIconImages (randomiseButton, renderIconImage (dicePath, 100.0f, 1.0f), true);
    setIconImages (undoButton, renderIconImage (undoPath, 100.0f, 1.5f), true);
    setIconImages (redoButton, renderIconImage (mirroredAcrossVerticalCentre (undoPath, 100.0f), 100.0f, 1.5f), true);

    // The update button is added after the name button, which it lies exactly over.
    for (auto* child : std::initializer_list<juce::Component*> {
             &appNameButton, &helpButton, &websiteButton, &updateButton, &randomiseButton, &undoButton, &redoButton })
        addAndMakeVisible (child);
    // Help and update stay hidden until refresh learns an address or a newer release, and undo and
    // redo start disabled.
    helpButton.setVisible (false);
    updateButton.setVisible (false);
    undoButton.setEnabled (false);
    redoButton.setEnabled (false);

    addAndMakeVisible (presetBox);
    presetBox.addAndMakeVisible (previousButton);
    presetBox.addAndMakeVisible (presetNameButton);
    presetBox.addAndMakeVisible (nextButton);

    appNameButton.setLookAndFeel (&appNameLookAndFeel);
    updateButton.setLookAndFeel (&presetLookAndFeel);
    presetNameButton.setLookAndFeel (&presetLookAndFeel);
    setButtonColours (appNameButton, 0x00000000, 0x00000000, Palette::background);
    setButtonColours (updateButton, Palette::red, Palette::red, Palette::background);
    setButtonColours (presetNameButton, Palette::background, 0xff808080, Palette::background);
    updateButton.setButtonText (ProductInfo::updateLabel);

    // The arrows and the name button act on the browser's own list, and the icon and app-name
    // buttons all share one toggle.
    previousButton.onClick = [this] { selectPreviousPreset(); };
    nextButton.onClick = [this] { selectNextPreset(); };
    presetNameButton.onClick = [this] { togglePresetBrowser(); };
    for (auto* button : std::initializer_list<juce::Button*> { &appImageButton, &appIconButton, &appNameButton })
        button->onClick = [this] { toggleAboutOverlay(); };
    websiteButton.onClick = [this] { launcher.open (ProductInfo::webAddress); };
    // The constructor leaves the delegate null, so each of these clicks checks for it and does
    // nothing without one.
    randomiseButton.onClick = [this]
    {
        if (delegate != nullptr)
            delegate->randomiseParameters();
    };
    undoButton.onClick = [this]
    {
        if (delegate != nullptr)
            delegate->undo();
    };
    redoButton.onClick = [this]
    {
        if (delegate != nullptr)
            delegate->redo();
    };
    // The update address is built once here from the base address and the product identifier, and
    // the lambda keeps its own copy.
    updateButton.onClick = [this, updateAddress = ProductInfo::updateBaseAddress + productIdentifier]
    { launcher.open (updateAddress); };
}

PluginHeader::~PluginHeader()
{
    // Both look-and-feel members are declared after the buttons that use them, so they are
    // destroyed first. Detaching them here leaves no button pointing at a destroyed look-and-feel.
    presetNameButton.setLookAndFeel (nullptr);
    appNameButton.setLookAndFeel (nullptr);
    updateButton.setLookAndFeel (nullptr);
}

//==================================================================================================
void PluginHeader::resized()
{
    const int W = getWidth();
    const int H = getHeight();

    // The header's margins follow the thick line of the controls below it.
    const auto& metrics = LayoutMetrics::of (*this);
    // t is the scaled thick line, never below 1. p = trunc(t) pads the sides and q = trunc(2t) the
    // top and bottom, so t = 2.5 gives p = 2 and q = 5.
    const float t = std::max (1.0f, metrics.scaled (metrics.thickLineWidth));
    const int p = (int) t;
    const int q = (int) (2.0f * t);

    // The inner size is clamped at zero for a header smaller than its margins. With 800 x 40 and t
    // = 2.5, iw = 796 and ih = 30, so every square button is 30 pixels.
    const int iw = std::max (0, W - 2 * p);
    const int ih = std::max (0, H - 2 * q);
    const auto iwf = (float) iw, ihf = (float) ih, pf = (float) p;

    // The icon starts 2t + p from the left, so 7 in the example, with its top at q = 5.
    const int iconX = (int) (2.0f * t + pf);
    appImageButton.setBounds (iconX, q, ih, ih);
    appIconButton.setBounds (iconX, q, ih, ih);

    // Help is half the inner height (15), centred vertically at y = (30 - 15) / 2 + 5 = 12. It
    // sits two button widths in from the inner right (x = 734), and the website button sits one
    // width in (x = 764).
    const int helpSize = (int) (0.5f * ihf);
    helpButton.setBounds ((int) (iwf - 2.0f * ihf - pf), (int) ((ihf - 0.5f * ihf) * 0.5f + (float) q), helpSize,
                          helpSize);
    websiteButton.setBounds ((int) (iwf - ihf - pf), q, ih, ih);

    // The preset box is a quarter of the inner width, centred: bw = 199 and x = trunc(298.5 + 2) =
    // 300.
    const int bw = (int) (0.25f * iwf);
    presetBox.setBounds ((int) ((iwf - (float) bw) * 0.5f + pf), q, bw, ih);

    // The arrows sit q pixels below the box's centre, level with the name's text.
    const int s = (int) (0.6f * ihf);
    // These positions are in the box's own coordinates. With s = 18, arrowY = 6 + 5 = 11, previous
    // sits at x = 0 and next at 181, and the name spans 20 to 177 over the box's full height.
    const int arrowY = (ih - s) / 2 + q;
    previousButton.setBounds (0, arrowY, s, s);
    nextButton.setBounds (bw - s, arrowY, s, s);
    presetNameButton.setBounds (juce::Rectangle<int> (juce::Point<int> (previousButton.getRight() + 2, 0),
                                                      juce::Point<int> (nextButton.getX() - 4, ih)));

    // The name starts 4 pixels past the icon (41) and ends 4 before the box, so it is 255 wide in
    // the example.
    const int nameX = (int) (2.0f * t + pf + ihf + 4.0f);
    appNameButton.setBounds (nameX, q, presetBox.getX() - nameX - 4, ih);
    // The update button takes exactly the name button's bounds, so once shown it covers it.
    updateButton.setBounds (appNameButton.getBounds());

    // Randomise sits s pixels right of the box (517), undo another s further (565), and redo flush
    // against undo (595).
    randomiseButton.setBounds (presetBox.getRight() + s, q, ih, ih);
    undoButton.setBounds (randomiseButton.getRight() + s, q, ih, ih);
    redoButton.setBounds (undoButton.getRight(), q, ih, ih);
}

//==================================================================================================
void PluginHeader::setPresetManager (PresetManager* manager)
{
    presetManager = manager;
    // The browser gets the manager's list lock, or none when the manager is cleared.
    presetBrowser->setPresetListLock (manager != nullptr ? &manager->listLock : nullptr);
}

void PluginHeader::setPresetList (const std::vector<Preset*>& presets)
{
    presetBrowser->setPresets (presets);
    // directorySelected searches this kept copy by name.
    presetList = presets;
}

void PluginHeader::setPresetName (const juce::String& name)
{
    // The modified flag is read once per call, so the star reflects only this moment, and without
    // a manager there is never a star.
    const bool modified = presetManager != nullptr && presetManager->presetModified.load();
    presetNameButton.setButtonText (modified ? "*" + name : name);
}

void PluginHeader::showPresetName()
{
    if (presetManager == nullptr)
        return;

    // Nothing loaded and no restored name (the loaded preset was deleted): the name stays.
    const auto name = presetManager->getShownPresetName();
    if (name.isEmpty())
        return;

    setPresetName (name);
    // A loaded preset ends the unlisted display only if one is showing. With nothing loaded, the
    // name belongs to no preset and the browser shows it as unlisted.
    if (auto* loaded = presetManager->loadedPreset.load())
    {
        // A restore that names a preset of the library ends an unlisted sound in the browser too.
        if (presetBrowser->isShowingUnlistedPreset())
            presetBrowser->showPreset (loaded);
    }
    else
    {
        presetBrowser->showUnlistedPreset (name);
    }
}

void PluginHeader::refresh()
{
    // Take the flag before reading what it announces: a change landing after this raises it
    // again and is shown on the next tick.
    if (presetManager != nullptr && presetManager->presetNameChanged.exchange (false))
        showPresetName();

    // The handler is installed once, when the button first appears, but it reads helpAddress at
    // each click, so a later address is the one opened.
    if (helpAddress.isNotEmpty() && ! helpButton.isVisible())
    {
        helpButton.setVisible (true);
        helpButton.onClick = [this] { launcher.open (helpAddress); };
    }

    // This runs every tick until the button shows. A version that fails to parse or is not newer
    // leaves the button hidden, and it is parsed again next tick.
    if (latestVersion.isNotEmpty() && ! updateButton.isVisible())
    {
        const auto running = parseVersion (ProductInfo::version);
        const auto latest = parseVersion (latestVersion);
        // std::array compares element by element, so 1.5.0 < 1.10.0 because 5 < 10, unlike a text
        // comparison.
        if (running && latest && *running < *latest)
            updateButton.setVisible (true);
    }
}

std::optional<std::array<int, 3>> PluginHeader::parseVersion (const juce::String& text)
{
    // Up to nine digits a number keeps it well inside an int.
    constexpr int maxDigits = 9;

    std::array<int, 3> numbers {};
    auto c = text.getCharPointer();
    // Tracing "1.5.0": it reads 1, skips '.', reads 5, skips '.', reads 0 and ends at the
    // terminator, giving {1, 5, 0}. "1.5" fails at the missing third number, "1..5" on an empty
    // number, and "1.5.0b" on the trailing text.
    for (size_t i = 0; i < numbers.size(); ++i)
    {
        if (i > 0)
        {
            // Reaching the end of the text where a separator belongs fails the parse.
            if (c.isEmpty() || c.isDigit())
                return std::nullopt;
            ++c; // the separator: one character, whatever it is
        }

        int digits = 0;
        int value = 0;
        while (c.isDigit())
        {
            // The count is checked before the digit is added, so a tenth digit fails before the
            // value can pass 999,999,999.
            if (++digits > maxDigits)
                return std::nullopt;
            value = value * 10 + (int) (*c - '0');
            ++c;
        }
        if (digits == 0)
            return std::nullopt;
        numbers[i] = value;
    }

    if (! c.isEmpty())
        return std::nullopt;
    return numbers;
}

//==================================================================================================
void PluginHeader::toggleExclusive (Overlay& overlay)
{
    // The target state is taken before the loop because the loop changes this overlay's own
    // visibility. With the browser open, toggling About gives show = true, shows About and hides
    // the browser, and toggling again hides both.
    const bool show = ! overlay.isVisible();
    for (auto* other : overlaysManager->exclusiveOverlays)
        other->setVisible (other == &overlay && show);
}

void PluginHeader::toggleAboutOverlay() { toggleExclusive (*overlaysManager->aboutOverlay); }

void PluginHeader::togglePresetBrowser()
{
    toggleExclusive (*presetBrowser);
    // Only this path reports the close, so a browser hidden by the About toggle sends no
    // browserClosed.
    if (! presetBrowser->isVisible() && delegate != nullptr)
        delegate->browserClosed();
}

int PluginHeader::currentPresetRow() const
{
    // The row follows currentPreset, while saving and deleting use loadedPreset. Without a
    // manager, the browser is asked for the row of null.
    const auto* current = presetManager != nullptr ? presetManager->currentPreset.load() : nullptr;
    return presetBrowser->presetModel.indexOf (current);
}

void PluginHeader::selectPresetRow (int row)
{
    // The selection reaches the browser's model, which reports it and so loads the preset. A
    // row outside the list deselects all; the row already selected alone changes nothing.
    presetBrowser->presetListBox.selectRow (row);
}

void PluginHeader::selectPreviousPreset()
{
    const int rows = presetBrowser->presetModel.getNumRows();
    int row = currentPresetRow() - 1;
    // Any current row below 1, or beyond the list, selects the last row, so with 5 rows a current
    // row of 0 selects row 4. An empty list always gives row -1.
    if (row < 0 || row >= rows)
        row = rows - 1;
    selectPresetRow (row);
}

void PluginHeader::selectNextPreset()
{
    const int rows = presetBrowser->presetModel.getNumRows();
    int row = currentPresetRow() + 1;
    // Stepping past the end wraps to 0, so with 5 rows a current row of 4 selects row 0.
    if (row >= rows)
        row = 0;
    selectPresetRow (row);
}

//==================================================================================================
void PluginHeader::directorySelected (PresetDirectory* directory)
{
    if (delegate != nullptr)
        delegate->directorySelected (directory);

    // The editor has handed over the directory's list by now: when it holds a preset named like
    // the current one, the browser shows the current preset.
    auto* current = presetManager != nullptr ? presetManager->currentPreset.load() : nullptr;
    // With nothing current, the browser keeps whatever it is showing.
    if (current == nullptr)
        return;

    // Matching is by name, not by pointer, and the browser is shown the current preset object
    // itself rather than the matching list entry.
    const bool listed = std::any_of (presetList.begin(), presetList.end(),
                                     [current] (const Preset* p) { return p->name == current->name; });
    if (listed)
        presetBrowser->showPreset (current);
}

void PluginHeader::presetSelected (Preset* preset)
{
    if (delegate != nullptr)
        delegate->presetSelected (preset);
}

void PluginHeader::saveRequested()
{
    if (delegate == nullptr || presetManager == nullptr)
        return;

    // With no preset loaded (a host restored a sound the library does not hold while the
    // overwrite question was open) the last save-as name may be any user preset's: ask for one.
    if (auto* loaded = presetManager->loadedPreset.load())
        delegate->savePreset (loaded);
    else
        presetBrowser->saveAsDialog->setVisible (true);
}

void PluginHeader::saveAsRequested (juce::String name, std::vector<juce::String> categories)
{
    // Without a delegate the name is not remembered either.
    if (delegate == nullptr)
        return;

    // The name is remembered before the save is requested, whatever the save's outcome.
    saveAsName = name;
    delegate->savePresetAs (name, categories);
}

void PluginHeader::deleteRequested()
{
    if (delegate == nullptr || presetManager == nullptr)
        return;

    // With no preset loaded, the delete request is dropped.
    if (auto* loaded = presetManager->loadedPreset.load())
        delegate->deletePreset (loaded);
}

void PluginHeader::categoriesChanged (std::vector<juce::String> categories)
{
    if (delegate != nullptr)
        delegate->setCategoryFilter (categories);
}

void PluginHeader::searchTextChanged (juce::String text)
{
    if (delegate != nullptr)
        delegate->setSearchText (text);
}

// The preset itself is not passed on, and the delegate is only told that favourites changed.
void PluginHeader::favouritesChanged (Preset*)
{
    if (delegate != nullptr)
        delegate->favouritesChanged();
}
