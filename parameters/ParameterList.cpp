/*
 * Owns the table's entries in slots fixed by index and answers lookups by index or ID. store
 * checks an entry fully before taking it, then places it and inserts its ID into a sorted vector
 * of views. registerParameter also records each settable entry for index lookup and appends it to
 * the host list in registration order. Display entries stay null in parametersByIndex, so
 * getParameter returns null for them.
 */
#include "parameters/ParameterList.h"

#include <algorithm>
#include <stdexcept>

ParameterList::ParameterList (int entryCount)
    : entries (static_cast<size_t> (entryCount)), parametersByIndex (static_cast<size_t> (entryCount), nullptr)
{}

ParameterList::~ParameterList() = default;

ParameterBase& ParameterList::getEntry (int index) const
{
    // at() also throws for a negative index, which converts to a huge size_t.
    const auto& entry = entries.at (static_cast<size_t> (index));
    if (entry == nullptr)
        throw std::out_of_range ("no parameter entry at this index");
    return *entry;
}

Parameter* ParameterList::getParameter (int index) const noexcept
{
    if (index < 0 || index >= size())
        return nullptr;
    return parametersByIndex[static_cast<size_t> (index)];
}

int ParameterList::indexOfId (std::string_view id) const noexcept
{
    // The IDs are kept ascending by store; the exact-match check is needed because lower_bound
    // returns the first ID not less than the key.
    const auto it = std::lower_bound (sortedIds.begin(), sortedIds.end(), id,
                                      [] (const auto& item, std::string_view key) { return item.first < key; });
    if (it == sortedIds.end() || it->first != id)
        return -1;
    return it->second;
}

Parameter* ParameterList::findParameter (std::string_view id) const noexcept { return getParameter (indexOfId (id)); }

void ParameterList::store (std::unique_ptr<ParameterBase> entry)
{
    if (entry == nullptr)
        throw std::invalid_argument ("null parameter entry");
    if (entry->id.find (':') != std::string::npos)
        throw std::invalid_argument ("parameter ID contains ':'");

    const int index = entry->index;
    auto& slot = entries.at (static_cast<size_t> (index));
    if (slot != nullptr)
        throw std::invalid_argument ("parameter index registered twice");
    if (indexOfId (entry->id) >= 0)
        throw std::invalid_argument ("parameter ID registered twice");

    // The view is taken before the move and stays valid, because moving the unique_ptr leaves the
    // entry and its string where they are.
    const std::string_view id (entry->id);
    slot = std::move (entry);
    const auto at = std::lower_bound (sortedIds.begin(), sortedIds.end(), id,
                                      [] (const auto& item, std::string_view key) { return item.first < key; });
    sortedIds.insert (at, { id, index });
}

void ParameterList::registerParameter (std::unique_ptr<Parameter> parameter)
{
    Parameter* raw = parameter.get();
    // store runs first, so a store that throws leaves the index table and the host list unchanged.
    store (std::move (parameter));
    parametersByIndex[static_cast<size_t> (raw->index)] = raw;
    hostParameters.push_back (raw);
}

void ParameterList::registerDisplay (std::unique_ptr<ParameterBase> display) { store (std::move (display)); }
