#include "presets/UserPresetFiles.h"

#include "presets/FolderEntries.h"
#include "presets/SafeXml.h"
#include "presets/PresetParser.h"
#include "presets/UnicodeCase.h"
#include "presets/UserPresetFolder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

namespace
{
char asciiLowerCase (char c) noexcept { return c >= 'A' && c <= 'Z' ? (char) (c - 'A' + 'a') : c; }

// Whether a file name ends in `suffix`, its letters in any case: preset files have always
// been matched so, and a file saved as "Bass.PEXSET" elsewhere is a preset here too.
bool endsWithIgnoringCase (const char* name, size_t length, const std::string& suffix) noexcept
{
    if (length < suffix.size())
        return false;

    const auto* tail = name + (length - suffix.size());

    for (size_t i = 0; i < suffix.size(); ++i)
        if (asciiLowerCase (tail[i]) != asciiLowerCase (suffix[i]))
            return false;

    return true;
}
} // namespace

UserPresetFiles::UserPresetFiles (const juce::String& extensionIn) : extension (extensionIn) {}

bool UserPresetFiles::isSafePresetName (const juce::String& name)
{
    if (name.isEmpty() || name.startsWithChar ('.') || (int) name.getNumBytesAsUTF8() > maxNameBytes)
        return false;

    for (auto p = name.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f)
            return false;
    }

    // Nothing that trims to nothing: a file named by spaces is invisible in every browser.
    return name.trim().isNotEmpty();
}

bool UserPresetFiles::isRegularFile (const juce::File& file)
{
    // A named pipe blocks the reader until something writes to it, and a device such as
    // /dev/zero never ends: only a plain file (or a link to one) is a preset file.
    FileStamp stamp;
    return FileStamp::ofRegularFile (file, stamp);
}

std::unique_ptr<juce::XmlElement> UserPresetFiles::readPresetDocument (const juce::File& file, FileStamp* stamp)
{
    // Only a plain file, as isRegularFile has it.
    FileStamp found;
    const bool regular = FileStamp::ofRegularFile (file, found);

    if (stamp != nullptr)
        *stamp = found;

    if (! regular || found.size > maxFileBytes)
        return nullptr;

    // At most one byte more than the cap, whatever size the file claims or becomes meanwhile.
    juce::FileInputStream in (file);

    if (! in.openedOk())
        return nullptr;

    juce::MemoryBlock data;
    in.readIntoMemoryBlock (data, maxFileBytes + 1);

    if ((int64_t) data.getSize() > maxFileBytes)
        return nullptr;

    return parsePresetDocument (SafeXml::textFromBytes (data.getData(), data.getSize()));
}

bool UserPresetFiles::isSavableName (const juce::String& name) { return whyNotSavable (name).isEmpty(); }

juce::String UserPresetFiles::reservedDeviceName (const juce::String& name)
{
    // Windows opens the device for the part before the first dot, trailing blanks dropped, in any
    // case: "con", "NUL.txt" and "com1 .x" all name devices, "CONSOLE" does not.
    const auto stem = name.upToFirstOccurrenceOf (".", false, false).trimCharactersAtEnd (" ").toUpperCase();

    if (stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
        return stem;

    if (stem.length() == 4 && (stem.startsWith ("COM") || stem.startsWith ("LPT")))
    {
        // Windows documents COM0 to COM9 and LPT0 to LPT9, and the superscript digits ¹ ² ³.
        const auto digit = stem[3];
        if ((digit >= '0' && digit <= '9') || digit == 0xb9 || digit == 0xb2 || digit == 0xb3)
            return stem;
    }

    return {};
}

juce::String UserPresetFiles::whyNotSavable (const juce::String& name)
{
    // One rule on every system: a preset saved here must open wherever the folder is copied to,
    // so a name Windows cannot store as a file is refused on Linux too.
    if (name.trim().isEmpty())
        return "Enter a name";
    if (name.startsWithChar ('.'))
        return "A name cannot start with a dot";
    if ((int) name.getNumBytesAsUTF8() > maxNameBytes)
        return "The name is too long";
    if (name.containsAnyOf (forbiddenCharacters))
        return "A name cannot contain < > : \" / \\ | ? or *";
    if (! isSafePresetName (name))
        return "A name cannot contain control characters";
    if (name.endsWithChar ('.') || name.endsWithChar (' '))
        return "A name cannot end with a dot or a space";
    if (const auto device = reservedDeviceName (name); device.isNotEmpty())
        return device + " names a device on Windows";
    if (UnicodeCase::toUpperCase (name.trim()) == "DEFAULT")
        return "DEFAULT names the initial sound";
    return {};
}

void UserPresetFiles::useDocumentsUnlessSet()
{
    locateFoldersInDocuments = userPresetFolder == juce::File() && productFolder == juce::File();
}

bool UserPresetFiles::resolveFolders()
{
    if (locateFoldersInDocuments)
    {
        userPresetFolder = UserPresetFolder::userDocumentFolder ("Presets", documentsFolder);
        productFolder = UserPresetFolder::userDocumentFolder ({}, documentsFolder);
    }
    else if (userPresetFolder != juce::File())
    {
        UserPresetFolder::ensureDirectoryExists (userPresetFolder);
    }

    return userPresetFolder != juce::File() && userPresetFolder.isDirectory();
}

bool UserPresetFiles::isInsideFolders (const juce::File& file) const
{
    const auto parent = file.getParentDirectory();
    return (userPresetFolder != juce::File() && parent == userPresetFolder)
           || (productFolder != juce::File() && parent == productFolder);
}

//==============================================================================
std::string_view UserPresetFiles::Listing::nameBytes (size_t index) const noexcept
{
    return { bytes->data() + entries[index].name, entries[index].nameBytes };
}

juce::String UserPresetFiles::Listing::name (size_t index) const
{
    const auto* start = bytes->data() + entries[index].name;
    return { juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (start + entries[index].nameBytes) };
}

juce::String UserPresetFiles::Listing::path (size_t index) const
{
    // The path as the folder iterator joins it, made in one piece.
    const auto& entry = entries[index];
    const auto* start = bytes->data() + entry.fileName;
    auto path = folders[entry.folder];
    path.appendCharPointer (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (start + entry.fileNameBytes));
    return path;
}

PresetPath UserPresetFiles::Listing::presetPath (size_t index) const noexcept
{
    const auto& entry = entries[index];
    return { folders[entry.folder], bytes->data() + entry.fileName, entry.fileNameBytes };
}

std::vector<uint32_t> UserPresetFiles::Listing::inListOrder() const
{
    // Sorted as small keys, not as texts: a key holds the 8 bytes of its name that follow
    // what every listed name begins with (a library's names often share a long beginning,
    // "USER PRESET 1", "USER PRESET 2" ...), so most names are ordered by their keys alone,
    // one byte at a time from the last (a radix sort, which keeps the order of equal keys),
    // and only names whose keys are equal are compared further, in the one block of names.
    size_t shared = entries.empty() ? 0 : entries.front().nameBytes;

    for (size_t i = 1; i < entries.size() && shared > 0; ++i)
    {
        const auto name = nameBytes (i);
        const auto first = nameBytes (0);
        shared = std::min (shared, name.size());
        shared = (size_t) (std::mismatch (first.begin(), first.begin() + (std::ptrdiff_t) shared, name.begin()).first
                           - first.begin());
    }

    struct Key
    {
        uint64_t leading; // big-endian, so integers order as the bytes do; zero after the end
        uint32_t index;
    };

    constexpr int keyBytes = 8;
    std::vector<Key> keys (entries.size());
    std::vector<std::array<uint32_t, 256>> counts (keyBytes, std::array<uint32_t, 256> {});

    for (uint32_t i = 0; i < (uint32_t) entries.size(); ++i)
    {
        const auto name = nameBytes (i).substr (shared);
        uint64_t leading = 0;

        for (size_t b = 0; b < keyBytes; ++b)
        {
            const auto byte = b < name.size() ? (uint8_t) name[b] : 0u;
            leading = (leading << 8) | byte;
            ++counts[keyBytes - 1 - b][byte];
        }

        keys[i] = { leading, i };
    }

    std::vector<Key> sorted (keys.size());

    for (int b = 0; b < keyBytes; ++b)
    {
        auto& count = counts[(size_t) b];

        // A byte every key has alike (the zeros after short names) orders nothing.
        if (std::find (count.begin(), count.end(), (uint32_t) keys.size()) != count.end())
            continue;

        uint32_t start = 0;

        for (auto& c : count)
            start += std::exchange (c, start);

        for (const auto& key : keys)
            sorted[count[(key.leading >> (8 * b)) & 0xff]++] = key;

        keys.swap (sorted);
    }

    // string_view compares as unsigned bytes, and the byte order of UTF-8 is the code point
    // order. Equal names (files that differ only in case) are rare: their paths decide.
    auto inOrder = [this, shared] (const Key& a, const Key& b)
    {
        if (const auto byName = nameBytes (a.index).substr (shared).compare (nameBytes (b.index).substr (shared));
            byName != 0)
            return byName < 0;

        return std::strcmp (path (a.index).toRawUTF8(), path (b.index).toRawUTF8()) < 0;
    };

    for (auto run = keys.begin(); run != keys.end();)
    {
        const auto end = std::find_if (run + 1, keys.end(), [run] (const Key& k) { return k.leading != run->leading; });

        if (end - run > 1)
            std::sort (run, end, inOrder);

        run = end;
    }

    std::vector<uint32_t> order;
    order.reserve (keys.size());

    for (const auto& key : keys)
        order.push_back (key.index);

    return order;
}

void UserPresetFiles::Listing::add (uint32_t folder, const char* fileName, size_t fileNameBytes, size_t stemBytes)
{
    const auto start = (uint32_t) bytes->size();
    bytes->append (fileName, fileNameBytes);
    UnicodeCase::appendUpperCase (fileName, stemBytes, *bytes);
    entries.push_back ({ start, (uint32_t) fileNameBytes, start + (uint32_t) fileNameBytes,
                         (uint32_t) (bytes->size() - start - fileNameBytes), folder });
}

void UserPresetFiles::Listing::keepOnly (const std::vector<bool>& keep)
{
    size_t kept = 0;

    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (! keep[i])
            continue;

        entries[kept] = entries[i];

        if (! stamps.empty())
            stamps[kept] = stamps[i];

        ++kept;
    }

    entries.resize (kept);

    if (! stamps.empty())
        stamps.resize (kept);
}

//==============================================================================
void UserPresetFiles::listFolder (const juce::File& folder, bool withStamps, std::vector<juce::File>* interruptedWrites,
                                  Listing& listing) const
{
    FolderEntries entries (folder);

    if (! entries.isOpen())
    {
        juce::Logger::writeToLog ("The preset folder " + folder.getFullPathName() + " could not be read ("
                                  + entries.getError() + "); the presets in it are not listed.");
        return;
    }

    const auto dotExtension = ("." + extension).toStdString();
    const auto folderIndex = (uint32_t) listing.folders.size();
    listing.folders.push_back (juce::File::addTrailingSeparator (folder.getFullPathName()));

    while (entries.next())
    {
        const auto* fileName = entries.getName();
        const auto length = std::strlen (fileName);

        // Only a hidden name ending ".tmp" can be a temporary file's, so the rest of a large
        // folder costs a look at each name's two ends.
        if (interruptedWrites != nullptr && fileName[0] == '.' && length > 4
            && std::strcmp (fileName + length - 4, ".tmp") == 0)
        {
            const auto name = juce::String::fromUTF8 (fileName, (int) length);

            if (isTemporaryFileName (name))
                interruptedWrites->push_back (juce::File::createFileWithoutCheckingPath (listing.folders.back() + name));

            continue;
        }

        FileStamp stamp;

        if (! endsWithIgnoringCase (fileName, length, dotExtension)
            || ! (withStamps ? entries.getStamp (stamp) : entries.isRegularFile()))
            continue;

        // The name without its extension, but all of it when it is nothing else (".pexset").
        const auto stemLength = length > dotExtension.size() ? length - dotExtension.size() : length;
        listing.add (folderIndex, fileName, length, stemLength);

        if (withStamps)
            listing.stamps.push_back (stamp);
    }
}

UserPresetFiles::Listing UserPresetFiles::listPresetFiles (bool withStamps,
                                                           std::vector<juce::File>* interruptedWrites) const
{
    Listing listing;
    listFolder (userPresetFolder, withStamps, interruptedWrites, listing);

    if (productFolder == juce::File() || productFolder == userPresetFolder || ! productFolder.isDirectory())
        return listing;

    const auto inPresetFolder = listing.size();
    listFolder (productFolder, withStamps, nullptr, listing);

    if (listing.size() == inPresetFolder)
        return listing;

    // The product folder's files whose names the preset folder has are not listed.
    std::vector<std::string_view> taken;
    taken.reserve (inPresetFolder);

    for (size_t i = 0; i < inPresetFolder; ++i)
        taken.push_back (listing.nameBytes (i));

    std::sort (taken.begin(), taken.end());
    std::vector<bool> keep (listing.size(), true);

    for (size_t i = inPresetFolder; i < listing.size(); ++i)
        keep[i] = ! std::binary_search (taken.begin(), taken.end(), listing.nameBytes (i));

    listing.keepOnly (keep);
    return listing;
}

juce::File UserPresetFiles::childNamed (const juce::File& folder, const juce::String& fileName)
{
    // Joined by hand: getChildFile reads a name that starts with "~" as a home folder, which
    // would put "~Bass.pexset" anywhere but here.
    if (folder == juce::File())
        return {};

    const juce::File child (folder.getFullPathName() + juce::File::getSeparatorString() + fileName);
    return child.getParentDirectory() == folder ? child : juce::File();
}

juce::File UserPresetFiles::newPresetFile (const juce::String& name) const
{
    return childNamed (userPresetFolder, name + "." + extension);
}

bool UserPresetFiles::writeReplacing (const juce::File& target, const juce::XmlElement& document)
{
    // The temporary name is hidden and does not end in the extension, so one left by a crash
    // is never listed.
    const auto temporary = target.getSiblingFile ("." + target.getFileName() + "." + juce::Uuid().toString() + ".tmp");
    juce::MemoryOutputStream text;
    document.writeTo (text);
    bool written = false;

    {
        juce::FileOutputStream out (temporary);

        if (out.openedOk())
        {
            written = out.write (text.getData(), text.getDataSize());
            out.flush();
            written = written && out.getStatus().wasOk();
        }
    }

    // The stream does not report a short write (a size limit, a full disk): the length does.
    written = written && temporary.getSize() == (int64_t) text.getDataSize();

    // One rename over the old file: deleting it first, then renaming, would leave only the
    // hidden temporary file if the host crashed in between.
    if (! written || ! temporary.replaceFileIn (target))
    {
        temporary.deleteFile();
        return false;
    }

    return true;
}

bool UserPresetFiles::isTemporaryFileName (const juce::String& fileName) const
{
    constexpr int uuidDigits = 32;
    const auto presetSuffix = "." + extension + ".";

    if (! fileName.startsWithChar ('.') || ! fileName.endsWith (".tmp"))
        return false;

    const auto stem = fileName.dropLastCharacters (4); // ".<name>.pexset.<uuid>"
    const auto uuid = stem.getLastCharacters (uuidDigits);

    if (uuid.length() != uuidDigits || ! uuid.containsOnly ("0123456789abcdef"))
        return false;

    const auto presetFile = stem.dropLastCharacters (uuidDigits); // ".<name>.pexset."
    return presetFile.endsWith (presetSuffix) && presetFile.length() > presetSuffix.length() + 1;
}

int UserPresetFiles::removeInterruptedWrites (const std::vector<juce::File>& found) const
{
    const auto settled = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1);
    int removed = 0;

    for (const auto& file : found)
    {
        if (file.getParentDirectory() == userPresetFolder && isTemporaryFileName (file.getFileName())
            && file.getLastModificationTime() < settled && isRegularFile (file) && file.deleteFile())
            ++removed;
    }

    if (removed > 0)
        juce::Logger::writeToLog ("Removed " + juce::String (removed)
                                  + " temporary file(s) of interrupted preset saves from "
                                  + userPresetFolder.getFullPathName() + ".");

    return removed;
}

void UserPresetFiles::deleteOlderPresetFile (const juce::String& name)
{
    if (productFolder == juce::File() || ! isSafePresetName (name))
        return;

    const auto older = childNamed (productFolder, name + "." + extension);

    if (older != juce::File() && older.existsAsFile())
        older.deleteFile();
}

bool UserPresetFiles::deletePresetFile (const juce::File& file)
{
    if (! resolveFolders() || ! isInsideFolders (file) || ! file.existsAsFile())
        return false;

    if (! file.deleteFile())
        return false;

    if (file.getParentDirectory() == userPresetFolder)
        deleteOlderPresetFile (file.getFileNameWithoutExtension());

    return true;
}
