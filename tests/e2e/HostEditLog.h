#pragma once

#include "e2e/HostedPexis.h"
#include "tools/snapshot/XScreen.h"
#include "ui/GuiTestHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

/*
    What a host recording automation hears from the built module: JUCE's VST3 host hands each
    beginEdit, performEdit and endEdit of the module's component handler to the hosted parameter
    as a gesture start, a value change and a gesture end, and the log listens there. Shared by
    the window tests that work the module's editor with real X events.
*/
namespace hostedit
{
    // The module's begin, perform and end edits as the host receives them, from any thread.
class HostEditLog : private juce::AudioProcessorParameter::Listener
{
public:
    enum class Kind
    {
        begin,
        change,
        end
    };
    struct Edit
    {
        Kind kind;
        int parameter;
    };

    explicit HostEditLog (juce::AudioPluginInstance& plugin)
    {
        const auto all = plugin.getParameters();
        for (int i = 0; i < HostedPexis::kOwnParameterCount && i < all.size(); ++i)
        {
            parameters.push_back (all[i]);
            all[i]->addListener (this);
        }
    }

    ~HostEditLog() override
    {
        for (auto* p : parameters)
            p->removeListener (this);
    }

    std::vector<Edit> take()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return std::exchange (edits, {});
    }

    std::vector<Edit> peek()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return edits;
    }

    juce::String nameOf (int index) const
    {
        return juce::isPositiveAndBelow (index, (int) parameters.size()) ? parameters[(size_t) index]->getName (64)
                                                                         : juce::String (index);
    }

    int indexOf (const juce::String& id) const
    {
        for (size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i]->getName (64) == id)
                return (int) i;
        return -1;
    }

private:
    void parameterValueChanged (int index, float) override { record (Kind::change, index); }
    void parameterGestureChanged (int index, bool starting) override
    {
        record (starting ? Kind::begin : Kind::end, index);
    }

    void record (Kind kind, int index)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        edits.push_back ({ kind, index });
    }

    std::vector<juce::AudioProcessorParameter*> parameters;
    std::mutex mutex;
    std::vector<Edit> edits;
};

    // Every gesture ends on its parameter, none begins twice before it ends, every change lies
    // inside its parameter's gesture, nothing stays open, and `expected` (when given) changed.
inline ::testing::AssertionResult balanced (const std::vector<HostEditLog::Edit>& edits, const HostEditLog& log,
                                            const juce::String& expected = {})
{
    using Kind = HostEditLog::Kind;
    std::set<int> open, changed;
    for (const auto& edit : edits)
    {
        const auto name = log.nameOf (edit.parameter);
        switch (edit.kind)
        {
            case Kind::begin:
                if (! open.insert (edit.parameter).second)
                    return ::testing::AssertionFailure() << "a second begin on " << name << " before its end";
                break;
            case Kind::change:
                if (open.count (edit.parameter) == 0)
                    return ::testing::AssertionFailure() << "a change of " << name << " outside a gesture";
                changed.insert (edit.parameter);
                break;
            case Kind::end:
                if (open.erase (edit.parameter) == 0)
                    return ::testing::AssertionFailure() << "an end on " << name << " without a begin";
                break;
        }
    }

    if (! open.empty())
    {
        juce::StringArray names;
        for (const int p : open)
            names.add (log.nameOf (p));
        return ::testing::AssertionFailure() << "left open: " << names.joinIntoString (", ");
    }
    if (changed.empty())
        return ::testing::AssertionFailure() << "nothing reached the host (" << edits.size() << " calls)";
    if (expected.isNotEmpty() && changed.count (log.indexOf (expected)) == 0)
        return ::testing::AssertionFailure() << expected << " did not change";
    return ::testing::AssertionSuccess() << changed.size() << " parameters changed";
}

    // The whole of a long session's log, every fault counted rather than the first one reported.
struct Tally
{
    int begins = 0, ends = 0, changes = 0;
    int secondBegins = 0, endsWithoutBegin = 0, changesOutside = 0, leftOpen = 0;
    int outsideRuns = 0;   // unbroken runs of changes outside a gesture on one parameter
    std::set<int> unequal; // parameters whose begins and ends differ in number

    explicit Tally (const std::vector<HostEditLog::Edit>& edits)
    {
        using Kind = HostEditLog::Kind;
        std::set<int> open, outside;
        std::map<int, int> balance;
        for (const auto& edit : edits)
        {
            switch (edit.kind)
            {
                case Kind::begin:
                    ++begins;
                    ++balance[edit.parameter];
                    secondBegins += open.insert (edit.parameter).second ? 0 : 1;
                    outside.erase (edit.parameter);
                    break;
                case Kind::change:
                    ++changes;
                    if (open.count (edit.parameter) == 0)
                    {
                        ++changesOutside;
                        outsideRuns += outside.insert (edit.parameter).second ? 1 : 0;
                    }
                    break;
                case Kind::end:
                    ++ends;
                    --balance[edit.parameter];
                    endsWithoutBegin += open.erase (edit.parameter) == 0 ? 1 : 0;
                    outside.erase (edit.parameter);
                    break;
            }
        }
        leftOpen = (int) open.size();
        for (const auto& [parameter, difference] : balance)
            if (difference != 0)
                unequal.insert (parameter);
    }

        /** How many begins or ends the host missed or heard twice, as far as the log shows: one
            lost begin shows as an end without a begin and a run of changes outside a gesture,
            one lost end as a second begin or a gesture left open. */
    int losses() const { return secondBegins + endsWithoutBegin + leftOpen + outsideRuns; }

    juce::String describe() const
    {
        return juce::String (begins) + " begins, " + juce::String (ends) + " ends, " + juce::String (changes)
               + " changes; " + juce::String (secondBegins) + " second begins, " + juce::String (endsWithoutBegin)
               + " ends without a begin, " + juce::String (changesOutside) + " changes outside a gesture, "
               + juce::String (leftOpen) + " left open, " + juce::String ((int) unequal.size())
               + " parameters with unequal begins and ends";
    }
};

    // The module's editor in a frameless top-level window at the screen's origin, as a host
    // embeds it.
struct HostWindow
{
    explicit HostWindow (juce::AudioProcessorEditor* e) : editor (e)
    {
        if (editor == nullptr)
            return;
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    ~HostWindow() { close(); }

    void close()
    {
        editor.reset();
        Gui::pumpMessages (10);
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

inline void pressDragRelease (juce::Point<int> from, juce::Point<int> to, int pauseMilliseconds = 40)
{
    ASSERT_TRUE (XScreen::press (from));
    Gui::pumpMessages (pauseMilliseconds + 20);
    for (int step = 1; step <= 4; ++step)
    {
        ASSERT_TRUE (XScreen::moveTo (from + (to - from) * step / 4));
        Gui::pumpMessages (pauseMilliseconds);
    }
    ASSERT_TRUE (XScreen::release());
}
}
