/*
 * Runs the value editor popup. setEntry fills one ControlEditorParameter panel from an entry. It
 * turns the host's plain value into what the field shows: a period in milliseconds for a rate
 * without the hertz flag, or the item's own range. It keeps that text and the unit scale. OK or
 * Return runs applyTypedValue, which undoes the same steps in reverse before writing. The default
 * button writes the default. Both then ask the delegate to close. ControlEditorOverlay paints a
 * rounded panel in its middle and lays the panels side by side, one column per entry.
 */
#include "editor/ControlEditorOverlay.h"
#include "ui/look/Palette.h"

#include "parameters/Parameter.h"
#include "presets/PresetParser.h"
#include "ui/LayoutMetrics.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr juce::uint32 fieldColour = 0xff252525; // the background brightened by 0.04
}

//==================================================================================================
ControlEditorParameter::ControlEditorParameter (juce::AudioProcessorValueTreeState* treeStateIn)
    : treeState (treeStateIn)
{
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (valueEditor);
    addAndMakeVisible (okButton);
    addAndMakeVisible (defaultButton);
    addAndMakeVisible (unitLabel);

    nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    nameLabel.setJustificationType (juce::Justification::centred);
    unitLabel.setColour (juce::Label::textColourId, juce::Colour (0xffffffff));
    unitLabel.setJustificationType (juce::Justification::left);

    // These three take the panel's own look, and the destructor clears it from them again.
    // lookAndFeel is declared after these widgets, so it is destroyed before them, and they must
    // not point at it by then.
    valueEditor.setLookAndFeel (&lookAndFeel);
    valueEditor.setMultiLine (false);
    valueEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colour (fieldColour));
    valueEditor.setColour (juce::TextEditor::outlineColourId, juce::Colour (0xffffffff));
    valueEditor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (Palette::accent));
    valueEditor.setSelectAllWhenFocused (true);

    okButton.setLookAndFeel (&lookAndFeel);
    okButton.setColour (juce::TextButton::buttonColourId, juce::Colour (fieldColour));
    okButton.setColour (juce::TextButton::textColourOnId, juce::Colour (Palette::accent));
    okButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (Palette::background));

    defaultButton.setLookAndFeel (&lookAndFeel);
    defaultButton.setColour (juce::TextButton::buttonColourId, juce::Colour (fieldColour));
    defaultButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff808080));
    defaultButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (Palette::background));

    // OK and Return share one path, so both reject a non-numeric entry and leave the panel open.
    okButton.onClick = [this] { applyTypedValue(); };
    valueEditor.onReturnKey = [this] { applyTypedValue(); };
    defaultButton.onClick = [this] { applyDefaultValue(); };
}

ControlEditorParameter::~ControlEditorParameter()
{
    valueEditor.setLookAndFeel (nullptr);
    okButton.setLookAndFeel (nullptr);
    defaultButton.setLookAndFeel (nullptr);
}

// False until setEntry has set a parameter. When true, the field edits 1000 / rate: 4 Hz shows as
// 250.
bool ControlEditorParameter::showsPeriod() const
{
    return parameter != nullptr && parameter->type == ParameterType::Rate
           && ! parameter->hasFlag (ParameterFlag::RateInHertz);
}

juce::String ControlEditorParameter::unitFor (const Parameter& p)
{
    switch (p.type)
    {
        case ParameterType::Percent: return "%";
        case ParameterType::Seconds: return "s";
        case ParameterType::Milliseconds: return "ms";
        case ParameterType::Degrees: return juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));
        case ParameterType::Rate: return p.hasFlag (ParameterFlag::RateInHertz) ? "Hz" : "ms";
        case ParameterType::Frequency: return "Hz";
        case ParameterType::Decibels: return "dB";
        case ParameterType::Plain:
        case ParameterType::Integer:
        case ParameterType::Switch:
        default: return {};
    }
}

// hostParameter must be non-null: it is read straight away, before any check.
void ControlEditorParameter::setEntry (const ControlEditorEntry& entry)
{
    hostParameter = entry.hostParameter;
    parameter = entry.item.parameter;

    // For a period, a plain value of 5 becomes 1000 / 5 = 200.
    float v = readPlainValue (*hostParameter);
    if (showsPeriod())
        v = 1000.0f / v;

    // An own range replaces the value above. The item maps the host's normalised 0..1 value
    // itself, or linearly when it has no fromProportion: 0.25 over 20..100 gives 40.
    ownRange = entry.item.hasOwnRange;
    if (ownRange)
    {
        ownDefaultValue = entry.item.defaultValue;
        unitText = entry.item.unit;
        minimum = entry.item.minimum;
        maximum = entry.item.maximum;
        toProportion = entry.item.toProportion;
        fromProportion = entry.item.fromProportion;
        v = hostParameter->getValue();
        if (fromProportion)
            fromProportion (minimum, maximum, v);
        else
            v = minimum + (maximum - minimum) * v;
    }

    // The item's unit wins when it is non-empty. Otherwise the type's unit is used, or none
    // without a Parameter.
    const auto unit =
        ownRange && unitText.isNotEmpty() ? unitText : (parameter != nullptr ? unitFor (*parameter) : juce::String());
    // The parameter's own text is only used without an own range. With one, the number always
    // comes from v.
    const auto ownText = parameter != nullptr && ! ownRange
                             ? juce::String (parameter->valueToText (readPlainValue (*hostParameter)))
                             : juce::String();
    const auto shown = shownValue (v, ownText, unit);
    shownText = shown.text;
    perShownUnit = shown.perUnit;
    // shownText keeps this exact string, so applyTypedValue can tell an untouched field from an
    // edited one.
    valueEditor.setText (shownText, true);
    nameLabel.setText (entry.item.displayName, juce::dontSendNotification);
    unitLabel.setText (shown.unit, juce::dontSendNotification);

    // Bringing the field forward also gives it keyboard focus. Because it selects all when
    // focused, typing replaces the whole value.
    valueEditor.toFront (true);
}

// Worked cases. ownText "20ms" with unit "ms" gives {"20", "ms", 1}. ownText "1.0s" does not end
// in "ms", so the second test gives {"1.0", "s", 1000}. With an empty unit, any text that is a
// plain number passes the first test whole. Empty or unreadable text falls through to v.
ControlEditorParameter::ShownValue ControlEditorParameter::shownValue (float value, const juce::String& ownText,
                                                                       const juce::String& unit)
{
    const auto number = ownText.dropLastCharacters (unit.length());
    if (ownText.endsWith (unit) && parseFiniteNumber (number).has_value())
        return { number, unit, 1.0f };

    // Times in milliseconds read in seconds from a second on ("1.0s"): the panel follows.
    const auto seconds = ownText.dropLastCharacters (1);
    if (unit == "ms" && ownText.endsWith ("s") && parseFiniteNumber (seconds).has_value())
        return { seconds, "s", 1000.0f };

    return { juce::String ((double) value), unit, 1.0f };
}

// The character filter rejects "nan", "inf" and "abc". Requiring a digit rejects a lone "+" or
// ".". A reading that is not finite is refused as well.
std::optional<double> ControlEditorParameter::parseFiniteNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.+-eE") || ! trimmed.containsAnyOf ("0123456789"))
        return std::nullopt;

    double value = 0.0;
    if (! PresetParser::readNumber (trimmed, value) || ! std::isfinite (value))
        return std::nullopt;
    return value;
}

void ControlEditorParameter::write (float plainValue)
{
    beginUndoTransaction (treeState);
    writePlainValue (*hostParameter, plainValue);
}

void ControlEditorParameter::close()
{
    if (delegate != nullptr)
        delegate->closeRequested();
}

// Undoes setEntry's steps in reverse order. First, shown units become parameter units, so 1.5 s
// becomes 1500 ms. Next, a period becomes a rate: 1000 / 1500 is about 0.667. Last, an own range
// maps back to the host's plain value. A false result leaves the panel open.
bool ControlEditorParameter::applyTypedValue()
{
    if (hostParameter == nullptr)
        return false;

    // The shown text may be rounded ("20" for 20.1554 ms): confirming it untouched keeps the value.
    if (valueEditor.getText() == shownText)
    {
        close();
        return true;
    }

    const auto typed = parseFiniteNumber (valueEditor.getText());
    if (! typed.has_value())
        return false;

    float v = (float) (*typed * (double) perShownUnit);
    if (showsPeriod())
        v = 1000.0f / v;

    if (ownRange)
    {
        // The linear inverse turns 40 over 20..100 back into 0.25. The clamp then pins an
        // out-of-range entry to an end of the range.
        if (toProportion)
            toProportion (minimum, maximum, v);
        else
            v = (v - minimum) / (maximum - minimum);
        v = hostParameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, v));
    }

    // A period of 0 ms or an empty own range gives no usable value.
    if (! std::isfinite (v))
        return false;

    write (v);
    close();
    return true;
}

// An own-range default is a proportion, so it is clamped and mapped through the host's range. A
// Parameter's default is already plain. Without one, the host's normalised default is converted.
void ControlEditorParameter::applyDefaultValue()
{
    if (hostParameter == nullptr)
        return;

    float v = 0.0f;
    if (ownRange)
        v = hostParameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, ownDefaultValue));
    else if (parameter != nullptr)
        v = parameter->defaultValue;
    else
        v = hostParameter->convertFrom0to1 (hostParameter->getDefaultValue());

    write (v);
    close();
}

// Three equal rows. The middle row holds the field (half the width), the unit (a sixth) and OK (a
// third). For 300×90: t = 30, field at x 4 width 146, unit at 154 width 46, OK at 204 width 92,
// default button at y 64 width 292.
void ControlEditorParameter::resized()
{
    const int w = getWidth(), h = getHeight();
    const int t = h / 3;
    nameLabel.setBounds (0, 0, w, t);
    valueEditor.setBounds (4, t + 4, 3 * w / 6 - 4, t - 8);
    unitLabel.setBounds (3 * w / 6 + 4, t + 4, w / 6 - 4, t - 8);
    okButton.setBounds (4 * w / 6 + 4, t + 4, 2 * w / 6 - 8, t - 8);
    defaultButton.setBounds (4, 2 * h / 3 + 4, w - 8, t - 8);

    auto font = getUIFont (*this);
    nameLabel.setFont (font.withHeight (0.25f * (float) h));
    unitLabel.setFont (font.withHeight (0.2f * (float) h));
    // Text already in the field keeps its old font unless it is re-applied here.
    valueEditor.applyFontToAllText (font.withHeight (0.2f * (float) h));
}

//==================================================================================================
ControlEditorOverlay::~ControlEditorOverlay()
{
    // The panels go first, while the overlay they hold as delegate is still whole.
    panels.clear();
    entries.clear();
}

// Only hides the overlay. The panels keep their entries until the next setEntry.
void ControlEditorOverlay::closeRequested() { setVisible (false); }

void ControlEditorOverlay::paint (juce::Graphics& g)
{
    // Each RGB channel of the accent is divided by three and alpha is kept, so a channel of 240
    // becomes 80. The corner radius is 1.5% of the panel's height.
    const auto accentColour = juce::Colour (Palette::accent);
    const auto fill =
        juce::Colour ((juce::uint8) (accentColour.getRed() / 3), (juce::uint8) (accentColour.getGreen() / 3),
                      (juce::uint8) (accentColour.getBlue() / 3), accentColour.getAlpha());
    g.setColour (fill);
    g.fillRoundedRectangle (contentBounds.toFloat(), 0.015f * (float) contentBounds.getHeight());
}

// For n = 2 in a 1000×800 window: dx = -200 and dy = -280, so the content is {200, 280, 600, 240}
// and each panel is 300 wide. The max with 0 keeps width and height from going negative.
void ControlEditorOverlay::resized()
{
    Overlay::resized();

    // Before the first right click there are no entries: lay out as for one rather than divide
    // by zero.
    const int n = std::max (1, (int) entries.size());
    const int w = getWidth(), h = getHeight();
    const int dy = (int) (-0.35f * (float) h);
    const int dx = (int) ((-0.4f / (float) n) * (float) w);
    contentBounds = { -dx, -dy, std::max (0, w + 2 * dx), std::max (0, h + 2 * dy) };

    for (int j = (int) panels.size() - 1; j >= 0; --j)
        panels[(size_t) j]->setBounds (contentBounds.getX() + (j * contentBounds.getWidth()) / n, contentBounds.getY(),
                                       contentBounds.getWidth() / n, contentBounds.getHeight());
}
