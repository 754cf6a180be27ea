// The value editor: the popup that takes a typed value for the one or two parameters of the
// control the user asked it of.

#include "editor/Editor.h"

#include "editor/design/Page.h"
#include "editor/design/Section.h"
#include "parameters/Parameter.h"
#include "processor/PluginProcessor.h"

namespace
{
    // The section that lays out the parameter's control (a pad's second parameter has no control
    // of its own: the section of the control that offered it is asked for by the first).
const Section* sectionOf (const Editor& editor, int parameterIndex)
{
    const auto found = editor.containers.find (parameterIndex);
    const UIContainer* control = found != editor.containers.end() ? found->second : nullptr;

    for (auto* page : editor.design->pages)
        for (auto& entry : page->entries)
            for (const auto& [index, shown] : entry.section->containers)
                if (index == parameterIndex || (control != nullptr && shown == control))
                    return entry.section;
    return nullptr;
}

    // The parameter's ID in words, numbers apart: "Lfo1Amount2" reads "LFO 1 AMOUNT 2".
juce::String spelledOut (const std::string& id)
{
    juce::String words;
    for (size_t i = 0; i < id.size(); ++i)
    {
        const char c = id[i];
        const bool digit = c >= '0' && c <= '9', previousDigit = i > 0 && id[i - 1] >= '0' && id[i - 1] <= '9';
        if (i > 0 && ((c >= 'A' && c <= 'Z') || (digit && ! previousDigit)))
            words << ' ';
        words << juce::String::charToString ((juce::juce_wchar) (unsigned char) c);
    }
    return words.toUpperCase();
}

    // Several sections have a "RATE" or a "MODE", and some sections two "AMOUNT"s: the panel's
    // title names the section with the control's name, or, where that would still not tell the
    // parameter apart (a section without a title, two controls of one name in a section), spells
    // out the parameter's own name.
juce::String titleWithin (const Section* section, const ControlEditorItem& item)
{
    const auto& name = item.displayName;
    if (section == nullptr || section->title.empty())
        return spelledOut (item.parameter->id);

    int named = 0;
    for (const auto& [index, control] : section->containers)
        named += juce::String (control->name) == name ? 1 : 0;
    if (named > 1)
        return spelledOut (item.parameter->id);

    const juce::String sectionTitle (section->title);
    if (name.startsWith (sectionTitle))
        return name;
    return sectionTitle + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")) + name;
}
}

void Editor::showControlEditor (std::vector<ControlEditorItem> items)
{
    const Section* section = nullptr;
    for (const auto& item : items)
        if (section == nullptr && item.parameter != nullptr)
            section = sectionOf (*this, item.parameter->index);

    std::vector<ControlEditorEntry> entries;
    for (auto& item : items)
    {
        if (item.parameter == nullptr)
            continue;
        item.displayName = titleWithin (section, item);
        if (auto* host = processor->parameters.getParameter (juce::String (item.parameter->id)))
            entries.push_back ({ host, item });
    }

    if (entries.empty())
        return;

    // The overlay has two panels; a control never offers more than two parameters.
    auto& panels = controlEditorOverlay->panels;
    if (entries.size() > panels.size())
        entries.resize (panels.size());

    controlEditorOverlay->entries = entries;
    for (int j = (int) entries.size() - 1; j >= 0; --j)
    {
        panels[(size_t) j]->setEntry (entries[(size_t) j]);
        panels[(size_t) j]->setVisible (true);
    }
    for (size_t j = entries.size(); j < panels.size(); ++j)
        panels[j]->setVisible (false);

    controlEditorOverlay->resized();
    controlEditorOverlay->setVisible (true);
    controlEditorOverlay->toFront (true);
    panels[0]->valueEditor.grabKeyboardFocus();
}
