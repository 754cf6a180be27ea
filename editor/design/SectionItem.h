#pragma once

#include <vector>

/*
    The slots of a section. A section is a row of vertical strips, each a stack of slots; a slot
    holds the control of one parameter, and any alternatives share exactly its bounds (a switch
    rule shows one of them at a time).

    Heights and gaps are in the section's height units: the tallest strip (slots and gaps summed)
    fills the height below the title bar. A strip's width is its weight's share of the section;
    a slot's width is its strip's times widthFactor, so a factor above 1 runs across the strips to
    its right, which leave room for it with gaps of their own.
*/
struct SectionItem
{
    SectionItem (int parameterIndex, std::vector<int> alternatives = {}, float heightUnits = 1.0f,
                 float gapUnits = 0.0f, float widthFactor = 1.0f);

    int parameterIndex;
    float heightUnits;
    float gapUnits;    // empty space above the slot
    float widthFactor;
    std::vector<int> alternatives;
};

/** One strip of slots, stacked from the top in list order. */
struct SectionColumn
{
    SectionColumn (std::vector<SectionItem> items, float widthWeight = 1.0f);

    std::vector<SectionItem> items;
    float widthWeight;
};
