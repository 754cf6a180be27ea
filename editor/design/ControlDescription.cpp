/*
 * Holds only the constructor, which moves each argument into its field and leaves colour and
 * prebuilt at their defaults for the editor to fill.
 */
#include "editor/design/ControlDescription.h"

ControlDescription::ControlDescription (std::string labelIn, int typeIn, std::vector<int> linkedIn,
                                        std::vector<std::string> labelsIn, std::vector<bool> connectorsIn,
                                        std::vector<float> valuesIn)
    : label (std::move (labelIn)), type (typeIn), linkedParameters (std::move (linkedIn)),
      labels (std::move (labelsIn)), connectors (std::move (connectorsIn)), values (std::move (valuesIn))
{}
