/*
 * Constructors for a slot and a strip. They store their arguments as given, moving the
 * alternatives and the slot list, and check none of them.
 */
#include "editor/design/SectionItem.h"

SectionItem::SectionItem (int parameterIndexIn, std::vector<int> alternativesIn, float heightUnitsIn, float gapUnitsIn,
                          float widthFactorIn)
    : parameterIndex (parameterIndexIn), heightUnits (heightUnitsIn), gapUnits (gapUnitsIn),
      widthFactor (widthFactorIn), alternatives (std::move (alternativesIn))
{}

SectionColumn::SectionColumn (std::vector<SectionItem> itemsIn, float widthWeightIn)
    : items (std::move (itemsIn)), widthWeight (widthWeightIn)
{}
