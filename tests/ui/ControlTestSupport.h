#pragma once

#include "engine/kernel/DSPKernel.h"
#include "parameters/ParameterList.h"
#include "parameters/ParameterUI.h"
#include "processor/PexisProcessor.h"
#include "processor/PluginProcessor.h"
#include "ui/GuiTestHarness.h"
#include "ui/LayoutMetrics.h"
#include "ui/controls/ContainerBuilder.h"
#include "ui/controls/UIContainer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

/*  What the control tests share: the product's metrics, a delegate that records right-click
    requests, the builder's result held safely, the editor's tick for one control, and a small
    engine whose table gives a host parameter an output slot (the product's gives slots to its
    display entries only). */
namespace ControlTest
{
    /** Metrics as the product's editor writes them at its default height: h' = 590 with the
        keyboard strip and six pages, shown at that height, for controls drawn in no editor (they
        read the detached set). Back to all 1.0 afterwards. */
struct ProductMetrics
{
    ProductMetrics()
    {
        LayoutMetrics::detached().writeDefaultSize (590.0f, 6, true);
        LayoutMetrics::detached().writeCurrentHeight (590.0f);
    }
    ~ProductMetrics() { LayoutMetrics::resetForTesting(); }
};

    /** Metrics at their load-time state (all 1.0) for the test's lifetime. */
struct InitialMetrics
{
    InitialMetrics() { LayoutMetrics::resetForTesting(); }
    ~InitialMetrics() { LayoutMetrics::resetForTesting(); }
};

struct RecordingDelegate : UIContainerDelegate
{
    void showControlEditor (std::vector<ControlEditorItem> items) override { requests.push_back (std::move (items)); }

        /** Each request as its display names joined by "|". */
    std::vector<std::string> names() const
    {
        std::vector<std::string> result;
        for (const auto& request : requests)
        {
            std::string joined;
            for (const auto& item : request)
                joined += (joined.empty() ? "" : "|") + item.displayName.toStdString();
            result.push_back (joined);
        }
        return result;
    }

    std::vector<std::vector<ControlEditorItem>> requests;
};

    /** The builder's result, owned; the type asked for, or null when it is another. */
template <typename Control = UIContainer>
std::unique_ptr<Control> build (ParameterBase* main, const std::string& name, int type,
                                std::vector<ParameterBase*> linked = {}, std::vector<std::string> labels = {},
                                std::vector<float> values = {})
{
    ContainerBuilder builder;
    std::unique_ptr<UIContainer> control (
        builder.createContainer (main, name, type, std::move (linked), std::move (labels), std::move (values)));
    auto* typed = dynamic_cast<Control*> (control.get());
    if (typed == nullptr)
        return nullptr;
    control.release();
    return std::unique_ptr<Control> (typed);
}

    /** What a host hears from the processor: parameter changes, counted by whether the message
        thread made them (a control's edit or echo) or another thread did (the host's own
        automation), and change gestures. Any thread. */
struct HostRecorder : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override
    {
        (juce::MessageManager::existsAndIsCurrentThread() ? messageThreadChanges : otherThreadChanges).fetch_add (1);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override
    {
        gestureBegins.fetch_add (1);
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { gestureEnds.fetch_add (1); }

    std::atomic<int> messageThreadChanges { 0 }, otherThreadChanges { 0 }, gestureBegins { 0 }, gestureEnds { 0 };
};

    /** The editor's tick for one control. */
inline void tick (UIContainer& control) { Gui::tickControls (std::vector<UIContainer*> { &control }); }

inline ParameterBase& entry (PluginProcessor& processor, const std::string& id)
{
    auto& list = processor.getKernel().getParameterList();
    return list.getEntry (list.indexOfId (id));
}

inline float plainValue (PluginProcessor& processor, const std::string& id)
{
    return readPlainValue (*processor.parameters.getParameter (juce::String (id)));
}

inline void setPlainValue (PluginProcessor& processor, const std::string& id, float v)
{
    auto& host = *processor.parameters.getParameter (juce::String (id));
    host.setValueNotifyingHost (host.convertTo0to1 (v));
}

    //==============================================================================================
    /** "Level" (0..1, a host parameter whose engine value the table publishes in a slot of one
        float) and "Pulse" (a display entry of one float). */
class SlotList : public ParameterList
{
public:
    enum
    {
        level,
        pulse,
        count
    };

    SlotList() : ParameterList (count)
    {
        ParameterRange range (0.0f, 1.0f, ParameterType::Plain, {}, 1.0f);
        registerParameter (std::make_unique<Parameter> ((int) level, "Level", range, 0.5f, 1));
        registerDisplay (std::make_unique<ParameterUI> ((int) pulse, "Pulse", 1));
    }
};

    /** An engine over a fixture's parameter table, and a processor around it: the processor's
        tree state and undo history, without sound. */
template <typename List>
class ListKernel : public DSPKernel
{
public:
    ListKernel() { bindParameterList (std::make_unique<List>()); }
    void reset() override {}
    void applyParameterChange (uint64_t, float, uint64_t) override {}
};

template <typename List>
class ListProcessor : public PluginProcessor
{
public:
    explicit ListProcessor (const char* productId)
        : PluginProcessor (std::make_unique<ListKernel<List>>(), productId, nullptr, PexisProcessor::makeBuses())
    {}

    void renderBlock (juce::AudioBuffer<float>&, uint64_t, uint64_t) override {}
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
};

class SlotProcessor : public ListProcessor<SlotList>
{
public:
    SlotProcessor() : ListProcessor ("slot-fixture") {}
};
}
