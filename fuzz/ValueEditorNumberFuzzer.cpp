// A value typed into the value editor, as "OK" applies it: the first byte picks the host
// parameter, the rest is the typed text. Whatever is typed, the parameter afterwards holds a
// finite value inside its range, and text that is no finite number changes nothing.
#include "FuzzSupport.h"

#include "editor/ControlEditorOverlay.h"
#include "parameters/ParameterList.h"

#include <cmath>

namespace
{
ControlEditorParameter& editorPanel()
{
    static auto& made = *new ControlEditorParameter();
    return made;
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // The panel shown and typed into once first: the first text the process lays out loads
    // the typefaces, which on a busy machine takes longer than an input's time limit.
    auto& processor = FuzzSupport::processor();
    auto* parameter = processor.getParameterList()->getHostParameters().front();
    auto* host = processor.parameters.getParameter (juce::String (parameter->id));
    if (host == nullptr)
        FuzzSupport::fail ("a host parameter is missing from the tree state");
    editorPanel().setEntry ({ host, UIContainer::makeEditorItem (parameter, juce::String (parameter->id)) });
    editorPanel().valueEditor.setText ("0", false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzSupport::deliverPendingMessages();
    if (size == 0)
        return 0;

    auto& processor = FuzzSupport::processor();
    const auto& hostParameters = processor.getParameterList()->getHostParameters();
    auto* parameter = hostParameters[data[0] % hostParameters.size()];
    auto* host = processor.parameters.getParameter (juce::String (parameter->id));
    if (host == nullptr)
        FuzzSupport::fail ("a host parameter is missing from the tree state");

    auto& panel = editorPanel();
    panel.setEntry ({ host, UIContainer::makeEditorItem (parameter, juce::String (parameter->id)) });

    // Typing and pasting give whole characters: text that is not UTF-8 cannot reach the field.
    const auto* typed = reinterpret_cast<const char*> (data) + 1;
    if (! juce::CharPointer_UTF8::isValidString (typed, (int) size - 1))
        return 0;
    const auto text = juce::String::fromUTF8 (typed, (int) size - 1);
    const auto before = host->getValue();
    panel.valueEditor.setText (text, false);
    const bool applied = panel.applyTypedValue();

    const auto number = ControlEditorParameter::parseFiniteNumber (panel.valueEditor.getText());
    if (number.has_value() && ! std::isfinite (*number))
        FuzzSupport::fail ("parseFiniteNumber gave a number that is not finite");
    if (! applied && host->getValue() != before)
        FuzzSupport::fail ("text that was not applied changed the parameter");

    const auto value = host->convertFrom0to1 (host->getValue());
    if (! std::isfinite (value) || value < parameter->minimum || value > parameter->maximum)
        FuzzSupport::fail ("a typed value left the parameter non-finite or outside its range");
    return 0;
}
