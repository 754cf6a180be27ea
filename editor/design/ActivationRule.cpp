/*
 * Evaluates the design's rules from the integers their listeners store and hands the result to the
 * controls through a callback that the caller supplies. Each apply clears dirty only after every
 * callback has run.
 */
#include "editor/design/ActivationRule.h"

#include <algorithm>

ActivationCondition::ActivationCondition (int parameterIndexIn, std::vector<int> valuesIn)
    : parameterIndex (parameterIndexIn), values (std::move (valuesIn))
{}

bool ActivationCondition::holds (bool matchAny) const noexcept
{
    if (values.empty())
        return matchAny ? current.load() > 0 : current.load() != 0;

    return std::find (values.begin(), values.end(), current.load()) != values.end();
}

//==================================================================================================
ActivationRule::ActivationRule (std::vector<ActivationCondition> conditionsIn, std::vector<int> targetsIn)
    : conditions (std::move (conditionsIn)), targets (std::move (targetsIn))
{}

bool ActivationRule::targetsActive() const noexcept
{
    const auto holds = [this] (const ActivationCondition& c) { return c.holds (matchAny); };
    // An empty condition list makes all_of true and any_of false, so such a rule leaves its
    // targets active unless matchAny is set.
    return matchAny ? std::any_of (conditions.begin(), conditions.end(), holds)
                    : std::all_of (conditions.begin(), conditions.end(), holds);
}

void ActivationRule::apply (const std::function<void (int, bool)>& setInactive)
{
    // Evaluated once, so every target gets the same look even if a listener stores a new value
    // during the loop.
    const bool inactive = ! targetsActive();
    for (const int target : targets)
        setInactive (target, inactive);
    dirty = false;
}

//==================================================================================================
SwitchRule::SwitchRule (int parameterIndexIn, std::vector<std::vector<int>> setsIn)
    : parameterIndex (parameterIndexIn), sets (std::move (setsIn))
{}

void SwitchRule::apply (const std::function<void (int, bool)>& setVisible)
{
    // Because the show pass comes last, a control listed in several sets ends up visible whenever
    // the current set lists it.
    for (const auto& set : sets)
        for (const int index : set)
            setVisible (index, false);

    // Loaded once, so the range check and the indexing use the same value. With three sets, 3 or
    // -1 leaves every control hidden.
    const int value = current.load();
    if (value >= 0 && value < (int) sets.size())
        for (const int index : sets[(size_t) value])
            setVisible (index, true);

    dirty = false;
}
