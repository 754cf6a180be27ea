/*
 * Builds a group over the first parameters that owns three sliders, three knobs, a scale radio and
 * a switch, and shows whichever of them the owner passes to setRows as weighted rows. Host changes
 * land in per-parameter atomic records from any thread. refresh drains those records, converts
 * each value through the current mode's range and sets the row's value text. The mode table and
 * mode name are read on each apply and right click, so a new mode takes effect at the next refresh
 * or click. attach must run before a parameter can grey another row.
 */
#include "ui/controls/MutableContainer.h"

#include "parameters/Parameter.h"

#include <algorithm>

namespace
{
// An index past the end gives nullptr, so a group with fewer than three parameters still builds
// every child.
Parameter* at (const std::vector<Parameter*>& list, size_t k) { return k < list.size() ? list[k] : nullptr; }
}

MutableContainer::MutableContainer (const std::vector<Parameter*>& parametersIn, const std::string& nameIn)
    : UIContainer (at (parametersIn, 0), nameIn), parameters (parametersIn)
{
    slider1 = std::make_unique<SliderContainer> (at (parameters, 0), "1", std::vector<std::string> {});
    slider2 = std::make_unique<SliderContainer> (at (parameters, 1), "2", std::vector<std::string> {});
    slider3 = std::make_unique<SliderContainer> (at (parameters, 2), "3", std::vector<std::string> {});
    knob1 = std::make_unique<KnobContainer> (at (parameters, 0), "1", std::vector<std::string> {});
    knob2 = std::make_unique<KnobContainer> (at (parameters, 1), "2", std::vector<std::string> {});
    knob3 = std::make_unique<KnobContainer> (at (parameters, 2), "3", std::vector<std::string> {});
    scaleRadio = std::make_unique<RadioContainer> (at (parameters, 1), "",
                                                   std::vector<std::string> { "Chrom", "Major", "Minor" });
    onOffSwitch = std::make_unique<OnOffContainer> (at (parameters, 1), "", std::vector<std::string> { "ON", "OFF" });

    // The switch is left out of children: it becomes a child component only when setRows finds it
    // in a row.
    children = { slider1.get(), slider2.get(), slider3.get(), knob1.get(), knob2.get(), knob3.get(), scaleRadio.get() };
    scaleRadio->normalised = true;
    hideTitle();

    // Every child starts hidden; setRows decides which ones are shown.
    for (auto* child : children)
    {
        addAndMakeVisible (*child);
        child->setVisible (false);
        child->setAccentColour (accentColour);
    }

    // Sized once here, so parameterChanged and refresh can index it by parameter position without
    // allocating later.
    pending = std::make_unique<PendingChange[]> (parameters.size());
}

MutableContainer::~MutableContainer()
{
    // Only the IDs that attach registered are removed; a group that was never attached has none.
    if (treeState != nullptr)
        for (const auto& id : listenedIds)
            treeState->removeParameterListener (id, this);
    rows.clear();
}

//==================================================================================================
const std::vector<ModeEntry*>& MutableContainer::currentEntries() const
{
    // A static empty list lets the function return a reference that stays valid after the call,
    // even when no entries are found.
    static const std::vector<ModeEntry*> none;
    if (modeTable == nullptr)
        return none;
    const auto found = modeTable->find (modeName);
    return found != modeTable->end() ? found->second : none;
}

void MutableContainer::setRows (const std::vector<MutableRow>& newRows)
{
    // Everything is hidden first, so a component dropped from the new rows does not stay visible
    // at its old bounds.
    for (auto* child : children)
        child->setVisible (false);
    onOffSwitch->setVisible (false);

    rows.clear();
    for (const auto& row : newRows)
    {
        if (row.component == nullptr)
            continue;
        // The switch is made with the group but is a child only once a row holds it.
        if (row.component == onOffSwitch.get() && onOffSwitch->getParentComponent() != this)
            addChildComponent (*onOffSwitch);
        row.component->setVisible (true);
        rows.push_back (row);
    }
    layoutRows();
}

void MutableContainer::layoutRows()
{
    float total = 0.0f;
    for (const auto& row : rows)
        total += row.weight;
    // A zero, negative or NaN total fails this test, and every row keeps the bounds it had.
    if (! (total > 0.0f))
        return;

    // Example: weights 1, 2, 1 and a height of 200 give a total of 4, row tops at 0, 50 and 150,
    // and heights of 50, 100 and 50.
    const auto w = (float) getWidth(), h = (float) getHeight();
    float above = 0.0f;
    for (const auto& row : rows)
    {
        row.component->setBounds (0, (int) (h * above / total), std::max ((int) w, 0),
                                  std::max ((int) (h * row.weight / total), 0));
        above += row.weight;
    }
}

void MutableContainer::resized() { layoutRows(); }

//==================================================================================================
void MutableContainer::attach (juce::AudioProcessorValueTreeState& state)
{
    // A second attach is ignored, so listeners are never registered twice.
    if (treeState != nullptr)
        return;
    treeState = &state;

    for (auto* child :
         std::initializer_list<UIContainer*> { slider1.get(), slider2.get(), slider3.get(), knob1.get(), knob2.get(),
                                               knob3.get(), onOffSwitch.get(), scaleRadio.get() })
        child->attach (state);

    for (auto* p : parameters)
    {
        // hostParameters gets one entry per parameter, nullptr when none is found, so index i
        // stays aligned with parameters[i] for apply.
        auto* host = p != nullptr ? state.getParameter (juce::String (p->id)) : nullptr;
        hostParameters.push_back (host);
        if (host == nullptr)
            continue;
        const juce::String id (p->id);
        // An ID that appears twice is registered only once.
        if (std::find (listenedIds.begin(), listenedIds.end(), id) == listenedIds.end())
        {
            state.addParameterListener (id, this);
            listenedIds.push_back (id);
        }
    }
}

void MutableContainer::parameterChanged (const juce::String& id, float value)
{
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        // The loop returns at the first match, so a duplicated ID only ever records under its
        // lowest index.
        if (parameters[i] != nullptr && id == juce::StringRef (parameters[i]->id.c_str()))
        {
            // The value is stored first and the flag then set with release, so the acquire
            // exchange in refresh sees this value. A second change before that refresh overwrites
            // the first, and only the latest one is applied.
            pending[i].value.store (value, std::memory_order_relaxed);
            pending[i].waiting.store (true, std::memory_order_release);
            return;
        }
    }
}

void MutableContainer::refresh()
{
    // The flag is cleared before the value is read, so a change that arrives in between sets the
    // flag again and is applied on the next tick rather than lost.
    for (size_t i = 0; i < parameters.size(); ++i)
        if (pending[i].waiting.exchange (false, std::memory_order_acquire))
            apply (i, pending[i].value.load (std::memory_order_relaxed));

    for (const auto& row : rows)
        row.component->refresh();
}

void MutableContainer::apply (size_t i, float value)
{
    const auto& entries = currentEntries();
    // Parameter i is shown by row i and described by entry i; if either is missing, or the entry
    // has no range, the change is dropped.
    if (i >= rows.size() || i >= entries.size() || entries[i] == nullptr || entries[i]->range == nullptr)
        return;

    const auto& range = *entries[i]->range;
    float v = value;
    // Example without a mapping: min -12, max 12 and value 0.75 give -12 + 24 × 0.75 = 6, shown as
    // "6.0" followed by the unit.
    if (range.fromNormalised != nullptr)
        range.fromNormalised (range.min, range.max, &v, 1);
    else
        v = range.min + (range.max - range.min) * v;

    const int target = range.switchTarget;
    // Greying reads the host parameter's current plain value, not v. A target outside the rows, or
    // a parameter the tree state lacks, greys nothing.
    if (target >= 0 && target < (int) rows.size() && i < hostParameters.size() && hostParameters[i] != nullptr)
        rows[(size_t) target].component->setInactive (readPlainValue (*hostParameters[i]) == 0.0f);

    // Value text is set only when the row's component is a SliderContainer.
    if (auto* slider = dynamic_cast<SliderContainer*> (rows[i].component))
    {
        slider->lookAndFeel.valueText = juce::String (v, 1) + range.unit;
        requestRepaint (*slider);
    }
}

//==================================================================================================
void MutableContainer::setAccentColour (juce::Colour c)
{
    accentColour = c;
    for (auto* child : children)
        child->setAccentColour (c);
}

void MutableContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isRightButtonDown() || delegate == nullptr)
        return;

    float total = 0.0f;
    for (const auto& row : rows)
        total += row.weight;
    if (! (total > 0.0f))
        return;

    const float y = e.getEventRelativeTo (this).position.y;
    const auto h = (float) getHeight();
    float above = 0.0f;
    // The search starts past the last row, so a click below every row finds no entry.
    size_t index = rows.size();
    for (size_t k = 0; k < rows.size(); ++k)
    {
        above += rows[k].weight;
        // Example: weights 1, 2, 1, a height of 200 and a click at y 120. The running edge is 50
        // after row 0 and 150 after row 1; 150 exceeds 120, so row 1 is chosen.
        if (h * above / total > y)
        {
            index = k;
            break;
        }
    }

    const auto& entries = currentEntries();
    if (index >= entries.size() || entries[index] == nullptr || entries[index]->range == nullptr)
        return;

    const auto& entry = *entries[index];
    const auto& range = *entry.range;
    ControlEditorItem item;
    item.displayName = juce::String (entry.displayName);
    item.parameter = at (parameters, index);
    // The editor gets the mode's range, default and unit rather than the parameter's own, and
    // converts with the mode's mapping functions when they exist.
    item.hasOwnRange = true;
    item.defaultValue = range.shownValue;
    item.unit = range.unit;
    item.minimum = range.min;
    item.maximum = range.max;
    if (auto* to = range.toNormalised)
        item.toProportion = [to] (float mn, float mx, float& v) { to (mn, mx, &v, 1); };
    if (auto* from = range.fromNormalised)
        item.fromProportion = [from] (float mn, float mx, float& v) { from (mn, mx, &v, 1); };
    delegate->showControlEditor ({ item });
}
