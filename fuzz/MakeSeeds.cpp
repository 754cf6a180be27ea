// pexis_fuzz_seeds <corpus folder>: writes the seeds that only a running product makes, into
// <corpus folder>/fuzz_host_state and fuzz_settings_file: the host state after each factory
// preset is loaded (and one with a knob moved since), and settings files holding favourites as
// an instance saves them. fuzz/make-corpora.sh adds the product's files that exist on disk.
#include "FuzzSupport.h"

#include "presets/PresetManager.h"
#include "presets/SettingsFile.h"

#include <iostream>

namespace
{
void writeSeed (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
{
    folder.createDirectory();
    if (! folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()))
        std::cerr << "could not write " << name << "\n";
}
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: pexis_fuzz_seeds <corpus folder>\n";
        return 2;
    }
    const auto corpus = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

    auto& processor = FuzzSupport::processor();
    auto& manager = *processor.getPresetManager();

    juce::StringArray favourites;
    int index = 0;
    for (auto* preset :
         [&]
         {
             std::vector<Preset*> listed;
             const juce::ScopedLock sl (manager.listLock);
             for (const auto& p : manager.presets)
                 listed.push_back (p.get());
             return listed;
         }())
    {
        manager.loadPreset (preset);
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        writeSeed (corpus.getChildFile ("fuzz_host_state"), "state-" + juce::String (index++), state);
        if (index % 4 == 0)
            favourites.add (Favourites::lineFor (*preset));
    }

    if (auto* cutoff = processor.parameters.getParameter ("Filter1Cutoff"))
    {
        cutoff->setValueNotifyingHost (0.25f);
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        writeSeed (corpus.getChildFile ("fuzz_host_state"), "state-modified", state);
    }

    for (int count : { 0, 1, favourites.size() })
    {
        auto settings = SettingsFile::createSettingsFile();
        juce::StringArray lines;
        for (int j = 0; j < count; ++j)
            lines.add (favourites[j] + "\n");
        settings->setValue (SettingsFile::favouritesKey(), lines.joinIntoString (""));
        settings->saveIfNeeded();
        juce::MemoryBlock bytes;
        settings->getFile().loadFileAsData (bytes);
        writeSeed (corpus.getChildFile ("fuzz_settings_file"), "settings-" + juce::String (count), bytes);
    }

    std::cout << "seeds written to " << corpus.getFullPathName() << "\n";
    std::_Exit (0); // the processor is never destroyed; see FuzzSupport
}
