#pragma once

#include "TemporaryHome.h"
#include "editor/Editor.h"
#include "editor/browser/PresetBrowser.h"
#include "editor/design/Page.h"
#include "editor/design/Section.h"
#include "editor/header/PluginHeader.h"
#include "parameters/VornakAnalogParameterList.h"
#include "processor/PexisProcessor.h"
#include "ui/GuiTestHarness.h"
#include "ui/LayoutMetrics.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace editortest
{
/** Replaces the main display's user-area width for the editors opened while it lives. */
struct DisplayWidth
{
    explicit DisplayWidth (std::optional<float> width)
    {
        current() = width;
        Editor::displayWidthSource = [] { return current(); };
    }
    ~DisplayWidth() { Editor::displayWidthSource = &Editor::mainDisplayUserAreaWidth; }

    static std::optional<float>& current()
    {
        static std::optional<float> width;
        return width;
    }
};

/*  The product processor in a home folder of its own (so its presets and settings land there),
    with editors opened the way a host opens them, on a 1920-wide main display unless a test says
    otherwise. Layout metrics go back to their load-time state afterwards. */
struct EditorFixture : ::testing::Test
{
    ~EditorFixture() override
    {
        closeEditor();
        processor.reset();
        LayoutMetrics::resetForTesting();
    }

    Editor& openEditor()
    {
        closeEditor();
        editor.reset (dynamic_cast<Editor*> (processor->createEditorIfNeeded()));
        if (editor == nullptr)
            throw std::runtime_error ("the processor made no Editor");
        return *editor;
    }

    void closeEditor() { editor.reset(); }

    /** A host-side change of a parameter's plain value, with the listeners told at once. */
    void setValue (const juce::String& id, float plain)
    {
        auto* parameter = processor->parameters.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    float plainValue (const juce::String& id) const
    {
        return readPlainValue (*processor->parameters.getParameter (id));
    }

    UIContainer& control (int index) const
    {
        auto found = editor->containers.find (index);
        if (found == editor->containers.end())
            throw std::runtime_error ("no control " + std::to_string (index));
        return *found->second;
    }

    void tick (int ticks = 1)
    {
        for (int i = 0; i < ticks; ++i)
            editor->tick();
    }

    Section* sectionTitled (const std::string& title) const
    {
        for (auto* page : editor->design->pages)
            for (auto& entry : page->entries)
                if (entry.section->title == title)
                    return entry.section;
        return nullptr;
    }

    TemporaryHome home;
    DisplayWidth display { 1920.0f };
    std::unique_ptr<PexisProcessor> processor = std::make_unique<PexisProcessor>();
    std::unique_ptr<Editor> editor;
};

/** Every host parameter's normalised value, in the host's order: what a key or click must leave
    as it was. */
inline std::vector<float> hostValues (PluginProcessor& processor)
{
    std::vector<float> values;
    for (auto* parameter : processor.getParameters())
        values.push_back (parameter->getValue());
    return values;
}
} // namespace editortest
