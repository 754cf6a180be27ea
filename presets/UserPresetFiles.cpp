#include "presets/UserPresetFiles.h"

#include "presets/SafeXml.h"
#include "presets/PresetParser.h"
#include "presets/UnicodeCase.h"
#include "presets/UserPresetFolder.h"

#include <set>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <sys/stat.h>
#endif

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
   #if JUCE_LINUX || JUCE_BSD || JUCE_MAC
    // A named pipe blocks the reader until something writes to it, and a device such as
    // /dev/zero never ends: only a plain file (or a link to one) is a preset file.
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
   #else
    return file.existsAsFile();
   #endif
}

std::unique_ptr<juce::XmlElement> UserPresetFiles::readPresetDocument (const juce::File& file)
{
    if (! isRegularFile (file) || file.getSize() > maxFileBytes)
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

bool UserPresetFiles::isSavableName (const juce::String& name)
{
    return isSafePresetName (name) && UnicodeCase::toUpperCase (name.trim()) != "DEFAULT";
}

juce::String UserPresetFiles::whyNotSavable (const juce::String& name)
{
    if (isSavableName (name))
        return {};

    if (name.trim().isEmpty())
        return "Enter a name";
    if (name.startsWithChar ('.'))
        return "A name cannot start with a dot";
    if ((int) name.getNumBytesAsUTF8() > maxNameBytes)
        return "The name is too long";
    if (name.containsAnyOf ("/\\"))
        return "A name cannot contain / or \\";
    if (name.trim().toUpperCase() == "DEFAULT")
        return "DEFAULT names the initial sound";
    return "A name cannot contain control characters";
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

std::vector<UserPresetFiles::ListedFile> UserPresetFiles::listPresetFiles() const
{
    std::vector<ListedFile> listed;
    std::set<juce::String> listedNames;
    const auto wildcard = "*." + extension;

    for (const auto& entry : juce::RangedDirectoryIterator (userPresetFolder, false, wildcard, juce::File::findFiles))
    {
        const auto& file = entry.getFile();
        FileStamp stamp;

        if (! FileStamp::ofRegularFile (file, stamp))
            continue;

        const auto name = UnicodeCase::toUpperCase (file.getFileNameWithoutExtension());
        listedNames.insert (name);
        listed.push_back ({ file, name, stamp });
    }

    if (productFolder != juce::File() && productFolder.isDirectory() && productFolder != userPresetFolder)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (productFolder, false, wildcard, juce::File::findFiles))
        {
            const auto& file = entry.getFile();
            const auto name = UnicodeCase::toUpperCase (file.getFileNameWithoutExtension());
            FileStamp stamp;

            if (listedNames.count (name) == 0 && FileStamp::ofRegularFile (file, stamp))
                listed.push_back ({ file, name, stamp });
        }
    }

    return listed;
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

int UserPresetFiles::removeInterruptedWrites() const
{
    const auto settled = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1);
    int removed = 0;

    for (const auto& entry : juce::RangedDirectoryIterator (userPresetFolder, false, ".*.tmp", juce::File::findFiles))
    {
        const auto& file = entry.getFile();

        if (isTemporaryFileName (file.getFileName()) && entry.getModificationTime() < settled
            && isRegularFile (file) && file.deleteFile())
            ++removed;
    }

    if (removed > 0)
        juce::Logger::writeToLog ("Removed " + juce::String (removed) + " temporary file(s) of interrupted preset saves from "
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
