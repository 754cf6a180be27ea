#include "presets/PresetPath.h"

#include <algorithm>
#include <cstring>

juce::String PresetPath::toString() const
{
    if (fileNameBytes == 0)
        return folder;

    // As the folder iterator joins a path: the name's characters appended to the folder's.
    auto path = folder;
    path.appendCharPointer (juce::CharPointer_UTF8 (fileName), juce::CharPointer_UTF8 (fileName + fileNameBytes));
    return path;
}

bool PresetPath::operator== (const juce::String& other) const
{
    if (fileNameBytes == 0)
        return folder == other;

    // A name that is not plain ASCII may not be valid UTF-8, which the text made of it
    // replaces: that text is what is compared.
    const auto* end = fileName + fileNameBytes;

    if (std::any_of (fileName, end, [] (char c) { return (unsigned char) c >= 0x80; }))
        return toString() == other;

    const auto* folderBytes = folder.toRawUTF8();
    const auto folderLength = std::strlen (folderBytes);
    const auto* otherBytes = other.toRawUTF8();
    const auto otherLength = std::strlen (otherBytes);

    return otherLength == folderLength + fileNameBytes && std::memcmp (otherBytes, folderBytes, folderLength) == 0
           && std::memcmp (otherBytes + folderLength, fileName, fileNameBytes) == 0;
}

int PresetPath::compare (const PresetPath& other) const
{
    // Only equal names come to their paths, which is rare: the texts are made for it.
    return std::strcmp (toString().toRawUTF8(), other.toString().toRawUTF8());
}
