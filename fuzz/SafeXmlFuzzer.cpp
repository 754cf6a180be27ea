// SafeXml on any text: the check and the parse never crash, never recurse past the depth the
// check allows, and an accepted document parses to a tree no deeper than that. A preset's
// categories read from the text agree with those of the parsed document.
#include "presets/PresetParser.h"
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

    // The archive walk reads a preset's categories from its text, without making the tree when
    // the text is plain: whatever the text, that is what the parsed preset document says (the
    // parsed text when its root is a "plist" whose first node is a "dict", as parsePresetDocument
    // takes it).
    const auto* first = root != nullptr ? root->getFirstChildElement() : nullptr;
    const bool isPresetDocument = first != nullptr && root->hasTagName ("plist") && first->hasTagName ("dict");
    if (readPresetCategories (text) != readPresetCategories (isPresetDocument ? root.get() : nullptr))
        FuzzSupport::fail ("the categories read from the text differ from the parsed document's");
    return 0;
}
