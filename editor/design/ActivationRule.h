#pragma once

#include <atomic>
#include <functional>
#include <vector>

/** A value handed from a parameter listener (any thread) to the editor's tick (message thread).
    Relaxed ordering is enough: each field is read on its own, and a value overwritten between two
    ticks is simply superseded by the newer one. Copying (the design builds its rules from lists)
    copies the value. */
template <typename T>
class RelaxedAtomic
{
public:
    RelaxedAtomic (T initial = T {}) noexcept : value (initial) {}
    RelaxedAtomic (const RelaxedAtomic& other) noexcept : value (other.load()) {}
    RelaxedAtomic& operator= (const RelaxedAtomic& other) noexcept
    {
        store (other.load());
        return *this;
    }
    RelaxedAtomic& operator= (T v) noexcept
    {
        store (v);
        return *this;
    }
    operator T() const noexcept { return load(); }
    T load() const noexcept { return value.load (std::memory_order_relaxed); }
    void store (T v) noexcept { value.store (v, std::memory_order_relaxed); }
    T exchange (T v) noexcept { return value.exchange (v, std::memory_order_relaxed); }

private:
    std::atomic<T> value;
};

/*
    The design's two kinds of rule over the controls, both driven by watched parameter values that
    the editor keeps in `current` (the value as an integer) and marks `dirty` when they change. The
    editor applies a dirty rule on its next tick, on the message thread.

    An activation rule greys its targets (the inactive look: still shown and usable) unless its
    conditions hold: all of them, or with matchAny at least one. A switch rule shows, of the
    controls that share one slot, the set listed for the watched value and hides the rest.
*/
struct ActivationCondition
{
    ActivationCondition (int parameterIndex, std::vector<int> values);

    /** Whether the watched value is accepted: it is one of `values`; an empty list accepts any
        value but 0 when every condition must hold, and only values above 0 when any one is
        enough (so an unset -1 never switches on a rule that needs just one condition). */
    bool holds (bool matchAny) const noexcept;

    int parameterIndex;
    std::vector<int> values;
    RelaxedAtomic<int> current { 0 };
};

struct ActivationRule
{
    ActivationRule (std::vector<ActivationCondition> conditions, std::vector<int> targets);

    /** Whether the targets are active under the present values. */
    bool targetsActive() const noexcept;

    /** Gives each target its look, in target order (setInactive (index, inactive)), and clears
        dirty. */
    void apply (const std::function<void (int parameterIndex, bool inactive)>& setInactive);

    std::vector<ActivationCondition> conditions;
    std::vector<int> targets;
    bool matchAny = false;
    RelaxedAtomic<bool> dirty { false };
};

struct SwitchRule
{
    SwitchRule (int parameterIndex, std::vector<std::vector<int>> sets);

    /** Hides every control of every set, then shows the set at `current` (none when current is
        outside the sets), and clears dirty. */
    void apply (const std::function<void (int parameterIndex, bool visible)>& setVisible);

    int parameterIndex;
    std::vector<std::vector<int>> sets; // one per value of the watched parameter, in value order
    RelaxedAtomic<bool> dirty { false };
    RelaxedAtomic<int> current { 0 };
};
