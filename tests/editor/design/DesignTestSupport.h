#pragma once

#include "editor/design/Page.h"
#include "editor/design/PexisDesign.h"
#include "editor/design/Section.h"
#include "engine/kernel/DSPKernel.h"
#include "parameters/Parameter.h"
#include "parameters/ParameterList.h"
#include "processor/PexisProcessor.h"
#include "ui/controls/ContainerBuilder.h"
#include "ui/controls/UIContainer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

/*  What the design tests share: sections found by page and title, a strip notation that reads
    like the design's tables, and a stand-in for the editor's placement of real controls. */
namespace DesignTest
{
    /** The entry-th section of the named page (0-based). */
inline Section& section (const PexisDesign& design, const std::string& page, size_t entry)
{
    for (auto* p : design.getPages())
        if (p->name == page)
            return *p->entries.at (entry).section;
    throw std::out_of_range ("no page " + page);
}

    /** A section's strips as text: strips joined by " | ", a weight other than 1 as "3:", each slot
        as its index with "h" height, "g" gap, "x" width factor where not 1, 0 and 1, and "/" before
        each alternative: "11 12 14/13 | 15h3 | 16 17 18". */
inline std::string describeStrips (const Section& s)
{
    const auto number = [] (float v)
    { return v == (float) (int) v ? std::to_string ((int) v) : juce::String (v).toStdString(); };
    std::string text;
    for (const auto& column : s.columns)
    {
        if (! text.empty())
            text += " | ";
        if (column.widthWeight != 1.0f)
            text += number (column.widthWeight) + ":";
        std::string slots;
        for (const auto& item : column.items)
        {
            if (! slots.empty())
                slots += " ";
            slots += std::to_string (item.parameterIndex);
            if (item.heightUnits != 1.0f)
                slots += "h" + number (item.heightUnits);
            if (item.gapUnits != 0.0f)
                slots += "g" + number (item.gapUnits);
            if (item.widthFactor != 1.0f)
                slots += "x" + number (item.widthFactor);
            for (const int alternative : item.alternatives)
                slots += "/" + std::to_string (alternative);
        }
        text += (column.widthWeight != 1.0f ? " " : "") + slots;
    }
    return text;
}

    /*  The editor's part, as far as these tests need it: one control per description built by the
        builder and attached to the processor, each handed to the first section that lists it,
        every section coloured, and the rules (sections' own first) kept at the parameters' values
        and applied to the controls. */
struct PlacedControls
{
    PlacedControls (PexisDesign& designIn, PexisProcessor& processorIn) : design (designIn), processor (processorIn)
    {
        design.initialise (processor.productIdentifier);
        auto& list = processor.getKernel().getParameterList();

        ContainerBuilder builder;
        for (const auto& [index, description] : design.controlDescriptions)
        {
            if (! description.makesControl())
                continue;
            std::vector<ParameterBase*> linked;
            for (const int l : description.linkedParameters)
                linked.push_back (&list.getEntry (l));
            std::unique_ptr<UIContainer> control (builder.createContainer (&list.getEntry (index), description.label,
                                                                           description.type, linked, description.labels,
                                                                           description.values));
            if (control == nullptr)
                continue;
            control->connectors = description.connectors;
            control->attach (processor.parameters);
            controls[index] = std::move (control);
        }

        std::map<int, bool> placed;
        for (auto* page : design.pages)
            for (const auto& entry : page->entries)
            {
                for (const int index : entry.section->getParameterIndices())
                {
                    const auto found = controls.find (index);
                    if (found == controls.end() || placed[index])
                        continue;
                    entry.section->addContainer (index, found->second.get());
                    placed[index] = true;
                }
                if (entry.section->headerRule != nullptr)
                    activationRules.push_back (entry.section->headerRule.get());
            }

        for (auto* page : design.pages)
            for (const auto& entry : page->entries)
                entry.section->applyAccentColour();

        for (auto* rule : design.getActivationRules())
            activationRules.push_back (rule);
        applyRules();
    }

    ~PlacedControls()
    {
            // The sections hold plain pointers to the controls: take the controls out first.
        for (auto& [index, control] : controls)
            if (auto* parent = control->getParentComponent())
                parent->removeChildComponent (control.get());
    }

    int valueOf (int index) const
    {
        auto& entry = processor.getKernel().getParameterList().getEntry (index);
        return juce::roundToInt (readPlainValue (*processor.parameters.getParameter (juce::String (entry.id))));
    }

    void set (int index, float plainValue)
    {
        auto& entry = processor.getKernel().getParameterList().getEntry (index);
        writePlainValue (*processor.parameters.getParameter (juce::String (entry.id)), plainValue);
        applyRules();
    }

    void applyRules()
    {
        for (auto* rule : activationRules)
        {
            for (auto& condition : rule->conditions)
                condition.current = valueOf (condition.parameterIndex);
            rule->apply ([this] (int index, bool inactive) { controls.at (index)->setInactive (inactive); });
        }
        for (auto* rule : design.getSwitchRules())
        {
            rule->current = valueOf (rule->parameterIndex);
            rule->apply ([this] (int index, bool visible) { controls.at (index)->setVisible (visible); });
        }
    }

    UIContainer& control (int index) { return *controls.at (index); }

    PexisDesign& design;
    PexisProcessor& processor;
    std::map<int, std::unique_ptr<UIContainer>> controls;
    std::vector<ActivationRule*> activationRules;
};
}
