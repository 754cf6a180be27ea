/*
 * Lays a set of widgets out on one Sheet component, each paired with a look object that the sheet
 * owns, and positions them in rows at fixed pixel bounds. It then snapshots the sheet and checks
 * each widget's rectangle for at least one pixel that differs from the panel colour. Next it
 * paints a popup menu straight onto the copied image and writes that image out. The order of steps
 * matters: the layout metrics are written before any look exists, every cell is added before the
 * snapshot, and the popup is drawn after the pixel checks so they never count it.
 */
#include "parameters/VornakAnalogParameterList.h"
#include "ui/GuiTestHarness.h"
#include "ui/LayoutMetrics.h"
#include "ui/look/ButtonLookAndFeel.h"
#include "ui/look/ComboBoxLookAndFeel.h"
#include "ui/look/SliderLookAndFeel.h"
#include "ui/widgets/CustomArrowButton.h"
#include "ui/widgets/CustomSlider.h"

#include <gtest/gtest.h>

// Every look of the kit on one sheet at the product's size (a 590-pixel window with keyboard and
// six pages), written as look-gallery.png for a person to look at. The checks only make sure
// each cell drew something: the picture is the point.

namespace
{
// Used both to fill the sheet and as the test for "nothing drawn", so a widget that paints only
// this exact colour inside its bounds fails its check.
const juce::Colour panel (0xff1d1d1d);

// Pairs a widget with the look it uses, so the look lives exactly as long as the cell; the name
// only labels a failed check.
struct Cell
{
    std::unique_ptr<juce::Component> widget;
    std::unique_ptr<juce::LookAndFeel> look;
    juce::String name;
};

struct Sheet : juce::Component
{
    Sheet() { setOpaque (true); }
    // Detaches every widget from its look before the cells are destroyed. Members are destroyed in
    // reverse order of declaration, so a Cell's look goes before its widget, and without this step
    // the widget would still refer to a destroyed look.
    ~Sheet() override
    {
        for (auto& c : cells)
            c.widget->setLookAndFeel (nullptr);
    }

    // Together with setOpaque, this covers every pixel, so any pixel that is not the panel colour
    // inside a widget's bounds came from that widget.
    void paint (juce::Graphics& g) override { g.fillAll (panel); }

    // Sets the look before the bounds and before the widget is shown, so its first layout and
    // paint already use it. The unique_ptr<Widget> converts to unique_ptr<Component> when it is
    // moved into the cell.
    template <typename Widget, typename Look>
    void add (std::unique_ptr<Widget> widget, std::unique_ptr<Look> look, juce::Rectangle<int> bounds,
              const juce::String& name)
    {
        widget->setLookAndFeel (look.get());
        widget->setBounds (bounds);
        addAndMakeVisible (*widget);
        // Reallocation of the vector moves only the owning pointers, so the widgets registered as
        // children keep their addresses.
        cells.push_back ({ std::move (widget), std::move (look), name });
    }

    std::vector<Cell> cells;
};

// With no text box, any value text comes only from the look. The range is set before the value
// because a slider clamps its value to its range; for example, -3 stays inside -60..12.
std::unique_ptr<CustomSlider> makeSlider (juce::Slider::SliderStyle style, double min, double max, double value)
{
    auto s = std::make_unique<CustomSlider>();
    s->setSliderStyle (style);
    s->setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    s->setRange (min, max);
    s->setValue (value, juce::dontSendNotification);
    return s;
}

std::unique_ptr<juce::ToggleButton> makeToggle (const juce::String& text, bool on)
{
    auto b = std::make_unique<juce::ToggleButton> (text);
    b->setToggleState (on, juce::dontSendNotification);
    return b;
}
}

TEST (UiGallery, EveryLookDrawsAtTheProductSize)
{
    // The metrics are shared, so they are reset here and again at the end, and this test's sizes
    // are written before any look reads them; if either write fails, ASSERT stops the test.
    LayoutMetrics::resetForTesting();
    ASSERT_TRUE (LayoutMetrics::detached().writeDefaultSize (590.0f, 6, true));
    ASSERT_TRUE (LayoutMetrics::detached().writeCurrentHeight (590.0f));

    // Declared before the sheet, so it outlives the looks that keep a pointer to its Volume
    // parameter.
    VornakAnalogParameterList table;
    Sheet sheet;
    sheet.setSize (1000, 560);
    const auto rotary = juce::Slider::RotaryHorizontalVerticalDrag;

    // Row 1: knobs: a parameter's text, labels, a modulated one, an inactive one, and the icons.
    {
        // Knobs step 76 pixels (70 wide plus a 6-pixel gap); the thirteenth starts at 10 + 12 × 76
        // = 922 and ends at 992, inside the 1000-pixel sheet.
        int x = 10;
        auto knob = [&] (double min, double max, double value, const juce::String& name, auto configure)
        {
            auto look = std::make_unique<SliderLookAndFeel>();
            configure (*look);
            sheet.add (makeSlider (rotary, min, max, value), std::move (look), { x, 10, 70, 70 }, name);
            x += 76;
        };
        knob (-60, 12, -3, "volume",
              [&] (SliderLookAndFeel& l) { l.parameter = table.getParameter (ParameterIndex::Volume); });
        knob (0, 3, 2, "labels", [] (SliderLookAndFeel& l) { l.labels = { "1/4", "1/8", "1/16", "1/32" }; });
        knob (0, 1, 0.3, "modulated",
              [] (SliderLookAndFeel& l)
              {
                  l.valueText = "MOD";
                  l.isModulated = true;
                  l.modulatedValue = 0.7f;
              });
        knob (0, 1, 0.6, "inactive",
              [] (SliderLookAndFeel& l)
              {
                  l.valueText = "OFF";
                  l.inactive = true;
                  l.isModulated = true;
              });
        // The same icon name at five values, so the picture shows how the icon follows the value;
        // each cell name carries the value with two decimals, such as "waveform 0.33".
        for (const double v : { 0.0, 1.0 / 3.0, 0.5, 2.0 / 3.0, 1.0 })
            knob (0, 1, v, "waveform " + juce::String (v, 2),
                  [] (SliderLookAndFeel& l)
                  {
                      l.drawIcon = true;
                      l.iconName = "waveform";
                  });
        knob (0, 1, 1.0, "duty",
              [] (SliderLookAndFeel& l)
              {
                  l.drawIcon = true;
                  l.iconName = "waveform|sin|sqr|duty";
              });
        knob (0, 100, 40, "shape",
              [] (SliderLookAndFeel& l)
              {
                  l.drawIcon = true;
                  l.iconName = "shape";
              });
        knob (0, 100, 60, "warmth",
              [] (SliderLookAndFeel& l)
              {
                  l.drawIcon = true;
                  l.iconName = "warmth";
              });
        knob (0, 1, 0.3, "doublefilter",
              [] (SliderLookAndFeel& l)
              {
                  l.drawIcon = true;
                  l.iconName = "doublefilter";
              });
    }

    // Row 2: linear sliders.
    {
        // Builds a configured SliderLookAndFeel for each slider, so no two sliders share a look.
        auto look = [] (auto configure)
        {
            auto l = std::make_unique<SliderLookAndFeel>();
            configure (*l);
            return l;
        };
        sheet.add (makeSlider (juce::Slider::LinearHorizontal, 0, 1, 0.6),
                   look ([] (SliderLookAndFeel& l) { l.valueText = "60%"; }), { 10, 100, 220, 30 }, "bar");
        sheet.add (makeSlider (juce::Slider::LinearHorizontal, 0, 1, 0.05),
                   look ([] (SliderLookAndFeel& l) { l.valueText = "5%"; }), { 10, 140, 220, 30 }, "bar near start");
        sheet.add (makeSlider (juce::Slider::LinearHorizontal, 0, 1, 0.3),
                   look (
                       [] (SliderLookAndFeel& l)
                       {
                           l.valueText = "MOD";
                           l.isModulated = true;
                           l.modulatedValue = 0.8f;
                       }),
                   { 10, 180, 220, 30 }, "bar modulated");
        // A range centred on zero with a negative value, so the bar runs to the left of the
        // middle.
        sheet.add (makeSlider (juce::Slider::LinearHorizontal, -1, 1, -0.4),
                   look ([] (SliderLookAndFeel& l) { l.bipolar = true; }), { 10, 220, 220, 30 }, "bipolar");
        sheet.add (makeSlider (juce::Slider::LinearVertical, 0, 1, 0.7),
                   look ([] (SliderLookAndFeel& l) { l.valueText = "70"; }), { 250, 100, 40, 150 }, "vertical");
        sheet.add (makeSlider (juce::Slider::LinearVertical, 0, 1, 0.97),
                   look ([] (SliderLookAndFeel& l) { l.valueText = "97"; }), { 300, 100, 40, 150 }, "vertical near top");
        sheet.add (makeSlider (juce::Slider::LinearVertical, 0, 1, 0.4),
                   look (
                       [] (SliderLookAndFeel& l)
                       {
                           l.valueText = "40";
                           l.inactive = true;
                       }),
                   { 350, 100, 40, 150 }, "vertical inactive");
    }

    // Rows 3 and 4: toggles with text and every named icon, on and off.
    {
        const char* const icons[] = { "sin",
                                      "tri",
                                      "saw",
                                      "isaw",
                                      "sqr",
                                      "rand",
                                      "lowpass",
                                      "hipass",
                                      "bandpass",
                                      "notch",
                                      "lowshelf",
                                      "stop",
                                      "rampUpAndDown",
                                      "rampDown",
                                      "rampUp",
                                      "serial",
                                      "parallel2",
                                      "parallel4",
                                      "forward",
                                      "forward/forward",
                                      "forward/backward" };
        int i = 0;
        // 21 icons in columns of 62 pixels, eleven to a row: icon 11 ("stop") starts the second
        // row at x 10, y 310. Even indices start on and odd ones start off, so both states show.
        for (const auto* icon : icons)
        {
            auto look = std::make_unique<ButtonLookAndFeel>();
            look->drawIcon = true;
            sheet.add (makeToggle (icon, i % 2 == 0), std::move (look),
                       { 10 + (i % 11) * 62, 270 + (i / 11) * 40, 56, 32 }, icon);
            ++i;
        }

        // Starts to the right of the vertical sliders, which end at x 390; the nine toggles end at
        // x 944.
        int x = 410;
        auto toggle = [&] (const juce::String& text, bool on, int width, auto configure)
        {
            auto look = std::make_unique<ButtonLookAndFeel>();
            configure (*look);
            sheet.add (makeToggle (text, on), std::move (look), { x, 100, width, 32 }, "toggle " + text);
            x += width + 8;
        };
        toggle ("", true, 60, [] (ButtonLookAndFeel&) {});
        toggle ("", false, 60, [] (ButtonLookAndFeel&) {});
        toggle ("", false, 60, [] (ButtonLookAndFeel& l) { l.maxTextLength = 2; });
        toggle ("LP", true, 60, [] (ButtonLookAndFeel& l) { l.squareButton = true; });
        toggle ("", true, 40,
                [] (ButtonLookAndFeel& l)
                {
                    // The chained assignments set both flags true and clear both texts, so only
                    // the icon can draw.
                    l.powerIcon = l.drawIcon = true;
                    l.onText = l.offText = {};
                });
        toggle ("", false, 40,
                [] (ButtonLookAndFeel& l)
                {
                    l.powerIcon = l.drawIcon = true;
                    l.onText = l.offText = {};
                });
        toggle ("", true, 40, [] (ButtonLookAndFeel& l) { l.boxIcon = l.drawIcon = true; });
        toggle ("", false, 40, [] (ButtonLookAndFeel& l) { l.boxIcon = l.drawIcon = true; });
        toggle ("HOLD", false, 70, [] (ButtonLookAndFeel& l) { l.inactive = true; });

        // Reset so the page buttons share the left edge of the toggle row, one row lower at y 150.
        x = 410;
        auto page = [&] (const juce::String& text, bool on)
        {
            auto look = std::make_unique<ButtonLookAndFeel>();
            look->useStateColours = look->glow = true;
            look->drawOutline = false;
            look->onTextColour = juce::Colour (0xff000000);
            look->offTextColour = juce::Colour (0xff00b8f8);
            look->onBoxColour = look->offBoxColour = juce::Colour (0xff00b8f8);
            sheet.add (makeToggle (text, on), std::move (look), { x, 150, 120, 40 }, "page " + text);
            x += 124;
        };
        page ("GENERAL", false);
        page ("OSCILLATORS", true);
        page ("FILTERS", false);
    }

    // Row 5: text buttons, popup items and arrows.
    {
        auto textButton = std::make_unique<juce::TextButton> ("SAVE");
        sheet.add (std::move (textButton), std::make_unique<ButtonLookAndFeel>(), { 10, 370, 100, 30 }, "text button");
        auto large = std::make_unique<ButtonLookAndFeel>();
        large->largeFont = true;
        sheet.add (std::make_unique<juce::TextButton> ("LARGE"), std::move (large), { 120, 370, 100, 30 },
                   "large text button");

        // Each arrow gets a plain LookAndFeel_V4, so its cell owns a look like every other cell.
        auto previous = std::make_unique<CustomArrowButton> ("previous", 0.5f, juce::Colour (0xff00b8f8));
        auto next = std::make_unique<CustomArrowButton> ("next", 0.0f, juce::Colour (0xff00b8f8));
        sheet.add (std::move (previous), std::make_unique<juce::LookAndFeel_V4>(), { 240, 370, 30, 30 }, "previous");
        sheet.add (std::move (next), std::make_unique<juce::LookAndFeel_V4>(), { 280, 370, 30, 30 }, "next");
    }

    // createCopy gives the image its own pixels, so the popup painted below writes into this copy
    // alone.
    auto image = Gui::snapshot (sheet, "look-gallery-widgets").createCopy();
    for (const auto& cell : sheet.cells)
    {
        // Each widget is a direct child of the sheet, so its bounds are already in the image's
        // coordinates.
        const auto drawn =
            Gui::countPixels (image, cell.widget->getBounds(), [] (juce::Colour c) { return c != panel; });
        EXPECT_GT (drawn, 0) << cell.name << " drew nothing";
    }

    // The popup, drawn straight onto the sheet's image below the widgets.
    {
        ComboBoxLookAndFeel look;
        juce::Graphics g (image);
        // A popup window clips its background to itself.
        g.reduceClipRegion (330, 370, 240, 180);
        // The popup sits right of the arrows (which end at x 310) and ends at y 550, inside the
        // 560-pixel sheet.
        g.setOrigin (330, 370);
        look.drawPopupMenuBackground (g, 240, 180);
        const char* const items[] = { "Sine", "Triangle", "Saw", "Square", "Noise" };
        // Items are 30 pixels high and step 34 from y 5, so the last one spans 141 to 171 inside
        // the 180-pixel popup. Item 3 ("Square") is drawn highlighted and item 1 ("Triangle")
        // ticked.
        for (int i = 0; i < 5; ++i)
        {
            // Restores the popup's origin after each item; otherwise the offsets would add up and
            // later items would land below the popup.
            juce::Graphics::ScopedSaveState state (g);
            g.setOrigin (0, 5 + i * 34);
            look.drawPopupMenuItem (g, { 0, 0, 240, 30 }, false, true, i == 3, i == 1, false, items[i], {}, nullptr,
                                    nullptr);
        }
    }
    // Written after the popup is painted, so the file holds both the widgets and the menu.
    Gui::writePng (image, "look-gallery");

    LayoutMetrics::resetForTesting();
}
