/*
 * Reads a preset document's categories: the root's first child is taken as the dictionary, and the
 * first array keyed "Categories" gives its non-empty item texts, lower-cased.
 */
#include "presets/PresetCategories.h"

std::vector<juce::String> readPresetCategories (const juce::XmlElement* root)
{
    std::vector<juce::String> categories;
    const auto* dict = root != nullptr ? root->getFirstChildElement() : nullptr;

    if (dict == nullptr)
        return categories;

    // "dict" children alternate: a "key", then the one value element it names.
    juce::String key;

    for (const auto* element : dict->getChildIterator())
    {
        const auto& tag = element->getTagName();

        // The last key seen stays current until another key replaces it, so an array after a
        // non-key element that follows "Categories" still counts.
        if (tag == "key")
        {
            key = element->getAllSubText();
        }
        else if (tag == "array" && key == "Categories")
        {
            for (const auto* item : element->getChildIterator())
            {
                const auto text = item->getAllSubText();

                if (text.isNotEmpty())
                    categories.push_back (text.toLowerCase());
            }

            // Only the first matching array is read; later ones are ignored.
            break;
        }
    }

    return categories;
}
