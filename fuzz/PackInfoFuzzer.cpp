// A pack's "packInfo.plist" as the factory walk reads it: the bytes checked and parsed, then
// read into a pack record. Any bytes give a record; none crash.
#include "FuzzSupport.h"

#include "presets/PexisPresetParser.h"
#include "presets/SafeXml.h"

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static PexisPresetParser parser;

    const auto root = SafeXml::parse (SafeXml::textFromBytes (data, size));
    const auto info = parser.readPackInfo (root.get());
    (void) info;
    return 0;
}
