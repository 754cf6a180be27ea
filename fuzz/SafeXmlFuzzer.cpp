// SafeXml on any text: the check and the parse never crash, never recurse past the depth the
// check allows, and an accepted document parses to a tree no deeper than that.
#include "presets/SafeXml.h"

#include "FuzzSupport.h"

namespace
{
    // Elements only: the parser keeps text as child nodes, which nest no further.
    int depthOf (const juce::XmlElement& element)
    {
        int deepest = 0;
        for (const auto* child : element.getChildIterator())
            if (! child->isTextElement())
                deepest = std::max (deepest, depthOf (*child));
        return deepest + 1;
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Read as the preset files and archive entries are read.
    const auto text = SafeXml::textFromBytes (data, size);

    const bool plain = SafeXml::isPlainDocument (text);
    const auto root = SafeXml::parse (text);

    if (root != nullptr && ! plain)
        FuzzSupport::fail ("SafeXml::parse accepted a document that isPlainDocument refuses");
    if (root != nullptr && depthOf (*root) > SafeXml::maxDepth)
        FuzzSupport::fail ("an accepted document parsed deeper than SafeXml::maxDepth");
    return 0;
}
