// The value editor: the popup that takes a typed value for the one or two parameters of the
// control the user asked it of.

#include "editor/Editor.h"

#include "parameters/Parameter.h"
#include "processor/PluginProcessor.h"

void Editor::showControlEditor (std::vector<ControlEditorItem> items)
{
    std::vector<ControlEditorEntry> entries;
    for (auto& item : items)
    {
        if (item.parameter == nullptr)
            continue;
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
