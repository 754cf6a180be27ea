/*
 * Forwards cutoff and resonance as the two axes of an XY control.
 */
#include "ui/controls/XYControlContainer.h"

FilterContainer::FilterContainer (Parameter* cutoff, Parameter* resonance, const std::string& nameIn)
    : XYControlContainer<FilterView> (cutoff, resonance, nameIn)
{}

FilterContainer::~FilterContainer() = default;
