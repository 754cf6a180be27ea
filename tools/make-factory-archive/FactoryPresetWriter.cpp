// pexis_make_factory_archive: writes the factory sounds as preset files.
//
//   pexis_make_factory_archive <resources/presets>
//
// Each pack of FactorySounds.cpp becomes a folder <Pack>/ with its "packInfo.plist", and each of
// its sounds <Pack>/<Name>.pexset, written by the product's own preset writer from the default
// state plus the sound's settings, exactly as a user preset would be saved. Preset files that no
// sound produces are removed; the pack pictures are drawn by tools/images. Every setting is
// checked against the parameter table first: an unknown ID, a value outside its range or a
// choice text no entry carries stops the tool before anything is written.

#include "FactorySounds.h"

#include "parameters/VornakAnalogParameterList.h"
#include "presets/PexisPresetParser.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

namespace
{
const std::set<std::string> knownCategories { "arpeggiator", "bass", "drum", "experimental", "fxs",
                                              "keys",        "lead", "mpe",  "pads",         "sequence" };

// The plain value a setting stands for; throws with a readable reason when it is not legal.
double resolve (const ParameterList& parameters, const FactoryPack& pack, const FactorySound& sound,
                const FactorySetting& setting)
{
    auto fail = [&] (const std::string& why)
    { throw std::runtime_error (pack.folder + "/" + sound.name + ": " + setting.id + " " + why); };

    const auto* parameter = parameters.findParameter (setting.id);

    if (parameter == nullptr)
        fail ("is no host parameter");

    if (! setting.text.empty())
    {
        if (parameter->destinationTable != nullptr)
        {
            const auto& labels = parameter->labels;
            const auto found = std::find (labels.begin(), labels.end(), setting.text);
            if (found == labels.end())
                fail ("has no destination \"" + setting.text + "\"");
            return (double) (found - labels.begin());
        }

        if (parameter->hasFlag (ParameterFlag::SyncList))
        {
            const auto position = parameter->findValueForText (setting.text);
            if (! position.has_value())
                fail ("has no note length \"" + setting.text + "\"");
            return (double) *position;
        }

        fail ("takes a number, not \"" + setting.text + "\"");
    }

    if (parameter->destinationTable != nullptr || parameter->hasFlag (ParameterFlag::SyncList))
        fail ("is a choice stored by name: give its text");

    if (! std::isfinite (setting.value) || setting.value < parameter->minimum || setting.value > parameter->maximum)
        fail ("value " + std::to_string (setting.value) + " is outside its range");

    return setting.value;
}

// The pack's "packInfo.plist": a property list with the pack's title, description, web page and mark.
std::unique_ptr<juce::XmlElement> packInfoDocument (const FactoryPack& pack)
{
    auto plist = std::make_unique<juce::XmlElement> ("plist");
    plist->setAttribute ("version", "1.0");
    auto* dict = plist->createNewChildElement ("dict");

    auto add = [dict] (const char* key, const std::string& text)
    {
        dict->createNewChildElement ("key")->addTextElement (key);
        dict->createNewChildElement ("string")->addTextElement (juce::String::fromUTF8 (text.c_str()));
    };

    add ("PackName", pack.title);
    add ("PackDescription", pack.description);
    if (! pack.webUrl.empty())
        add ("WebURL", pack.webUrl);
    if (pack.mark == PackMark::maker)
    {
        dict->createNewChildElement ("key")->addTextElement ("VornakPack");
        dict->createNewChildElement ("true");
    }

    return plist;
}

void writeSounds (const juce::File& root)
{
    VornakAnalogParameterList parameters;
    PexisPresetParser parser;
    const auto defaults = PresetParser::makeDefaultState (parameters);

    std::set<juce::String> names;
    std::set<juce::String> written;

    // Check everything before touching a file.
    std::vector<std::pair<juce::File, std::unique_ptr<juce::XmlElement>>> documents;

    std::vector<std::pair<juce::File, std::unique_ptr<juce::XmlElement>>> packInfos;

    for (const auto& pack : getFactoryPacks())
    {
        if (pack.folder.empty() || pack.title.empty() || pack.description.empty() || pack.sounds.empty())
            throw std::runtime_error ("pack \"" + pack.folder + "\" needs a folder, a title, a description and sounds");

        const auto folder = root.getChildFile (pack.folder);
        packInfos.emplace_back (folder.getChildFile ("packInfo.plist"), packInfoDocument (pack));

        for (const auto& sound : pack.sounds)
        {
            const auto upper = juce::String (sound.name).toUpperCase();

            if (upper == "DEFAULT" || ! names.insert (upper).second)
                throw std::runtime_error ("preset name \"" + sound.name + "\" is reserved or used twice");

            std::vector<juce::String> categories;

            for (const auto& category : sound.categories)
            {
                if (knownCategories.count (category) == 0)
                    throw std::runtime_error (sound.name + ": unknown category " + category);
                categories.push_back (category);
            }

            auto state = defaults.createCopy();
            std::set<std::string> seen;

            for (const auto& setting : sound.settings)
            {
                if (! seen.insert (setting.id).second)
                    throw std::runtime_error (sound.name + ": " + setting.id + " set twice");

                state.getChildWithProperty ("id", juce::String (setting.id))
                    .setProperty ("value", resolve (parameters, pack, sound, setting), nullptr);
            }

            const auto file = folder.getChildFile (juce::String (sound.name) + ".pexset");
            written.insert (file.getFullPathName());
            documents.emplace_back (file, parser.write (state, &parameters, categories));
        }
    }

    for (const auto& [file, document] : packInfos)
    {
        if (! file.getParentDirectory().createDirectory() || ! document->writeTo (file))
            throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
    }

    for (auto& [file, document] : documents)
    {
        if (! document->writeTo (file))
            throw std::runtime_error ("cannot write " + file.getFullPathName().toStdString());
        std::cout << "wrote " << file.getFullPathName() << "\n";
    }

    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.pexset", juce::File::findFiles))
    {
        if (written.count (entry.getFile().getFullPathName()) == 0)
        {
            entry.getFile().deleteFile();
            std::cout << "removed " << entry.getFile().getFullPathName() << "\n";
        }
    }

    std::cout << documents.size() << " factory presets\n";
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: pexis_make_factory_archive <resources/presets folder>\n";
        return 2;
    }

    const juce::File root (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));

    if (! root.isDirectory())
    {
        std::cerr << root.getFullPathName() << " is not a folder\n";
        return 2;
    }

    try
    {
        writeSounds (root);
    }
    catch (const std::exception& e)
    {
        std::cerr << "error: " << e.what() << "\n";
        return 1;
    }

    return 0;
}
