#pragma once

#include <string>
#include <vector>

// One setting of a factory sound: a plain value, or a text for the choices that preset files
// store by name (modulation destinations, note lengths).
struct FactorySetting
{
    FactorySetting (const char* idIn, double valueIn) : id (idIn), value (valueIn) {}
    FactorySetting (const char* idIn, int valueIn) : id (idIn), value (valueIn) {} // a literal 0 is no text
    FactorySetting (const char* idIn, const char* textIn) : id (idIn), text (textIn) {}

    std::string id;
    double value = 0.0;
    std::string text; // not empty: a destination name or a note-length label
};

// A factory sound: every parameter it does not set keeps its default.
struct FactorySound
{
    std::string pack;
    std::string name; // the file name; the browser shows it upper-cased
    std::vector<std::string> categories;
    std::vector<FactorySetting> settings;
};

const std::vector<FactorySound>& getFactorySounds();
