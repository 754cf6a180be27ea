// The factory archive as the preset manager meets it at start-up: a manager made over the
// bytes walks the archive (packs, every preset's categories, pack information and pictures) and
// loads the starting sound into the processor, and the browser decodes the packs' pictures.
// Damaged archives list less, never crash. (Loading a preset's values is the preset-file
// target's business.)
#include "FuzzSupport.h"

#include "PexisBinaryData.h"

#include "editor/browser/PackImage.h"
#include "presets/PexisPresetParser.h"
#include "presets/PresetManager.h"
#include "presets/PresetParser.h"

#include <string>
#include <unordered_set>

namespace
{
    // The user preset folders as the first manager of the run found them in the fuzz home.
struct UserFolders
{
    juce::File userPresetFolder, productFolder;
};

UserFolders& userFolders()
{
    static UserFolders folders;
    return folders;
}
}

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // One walk of the product's own archive first: the first walk in a process pays for what
    // the framework sets up once (image decoders, the scan's first thread), which is no hang.
    auto& processor = FuzzSupport::processor();
    PresetManager warmUp ("pexset", PexisBinaryData::Presets_zip, (size_t) PexisBinaryData::Presets_zipSize,
                          "Bass Sequence", std::make_unique<PexisPresetParser>());
    warmUp.initialise (&processor, &processor.getKernel(),
                       PresetParser::makeDefaultState (*processor.getParameterList()));
    userFolders().userPresetFolder = warmUp.userFiles.userPresetFolder;
    userFolders().productFolder = warmUp.userFiles.productFolder;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzSupport::deliverPendingMessages();
    auto& processor = FuzzSupport::processor();
    static const auto defaultState = PresetParser::makeDefaultState (*processor.getParameterList());

    PresetManager manager ("pexset", data, size, "Bass Sequence", std::make_unique<PexisPresetParser>());
    // Found once for the run: finding them reads the desktop's folder settings, as a host's
    // instance does once at its start, and took a tenth of each input. The folders are still
    // listed by every input's start.
    manager.userFiles.userPresetFolder = userFolders().userPresetFolder;
    manager.userFiles.productFolder = userFolders().productFolder;
    manager.initialise (&processor, &processor.getKernel(), defaultState);
    // Decoded as the browser does, but not kept: the process-wide table of shown pictures
    // would grow with every input. Bytes already decoded once in this run are not decoded
    // again: most inputs carry the corpus's few pictures unchanged, and decoding them anew
    // would spend the run on the same path instead of on the walk.
    static std::unordered_set<std::string> decoded;
    for (const auto& directory : manager.directories)
    {
        const auto& picture = directory->picture;
        if (picture.isEmpty())
            continue;
        std::string bytes (static_cast<const char*> (picture.getData()), picture.getSize());
        if (decoded.count (bytes) != 0)
            continue;
        PackImage::decode (picture.getData(), picture.getSize(), directory->name);
        if (decoded.size() >= 64)
            decoded.clear();
        decoded.insert (std::move (bytes));
    }
    return 0;
}
