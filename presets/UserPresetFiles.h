#pragma once

#include "presets/FileStamp.h"
#include "presets/PresetPath.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

/*  The user's preset files: which folders this instance uses, which typed names may become
    files there, which files are listed, and how one is written and deleted.

    Two folders hold user presets: the user preset folder, where saves go, and the product
    folder above it, where older versions saved and whose files are still listed unless the
    preset folder has one of the same name. Both are found under the Documents folder and
    created on each use (see UserPresetFolder), unless a test points them elsewhere first.

    A preset's name becomes a file name as typed, so a name is checked before any path is
    built from it: the save command passes a name without a dialog, and a name such as
    "../x" would otherwise write or delete outside the folder. For the same reason only files
    directly inside the two folders are ever deleted.

    Everything here runs on the message thread, but for `readPresetDocument`, which touches no
    member and which the category scan calls from its own thread. Nothing here knows the
    preset list: the preset manager turns listed files into presets, and decides which file a
    save of a name already listed overwrites.
*/
class UserPresetFiles
{
public:
    /** `extension` without the dot ("pexset"). */
    explicit UserPresetFiles (const juce::String& extension);

    /** Longest preset name accepted, in UTF-8 bytes: with ".pexset" it stays well inside the
        255-byte file-name limit of common file systems. */
    static constexpr int maxNameBytes = 200;

    /** Whether a typed name can name a file inside the folder and nothing else: not empty,
        not "." or "..", no leading dot (hidden, or a relative path), no path separator or
        control character, not longer than `maxNameBytes`, not only spaces. */
    static bool isSafePresetName (const juce::String& name);

    /** A preset file is about 10 kB: files larger than this are not read, being damage, not
        content. */
    static constexpr int64_t maxFileBytes = 4 * 1024 * 1024;

    /** A user preset file's document, or null when the file is missing, no plain file (a pipe
        or a device), over `maxFileBytes`, unreadable, or not a complete preset document.
        Never reads more than `maxFileBytes` + 1 bytes. With `stamp`, that gets the file's
        stamp as it was before reading (empty when the file is no plain file): a file changed
        while being read then shows changed at the next listing. */
    static std::unique_ptr<juce::XmlElement> readPresetDocument (const juce::File& file, FileStamp* stamp = nullptr);

    /** Whether the path names a plain file, following links: pipes and devices are not. */
    static bool isRegularFile (const juce::File& file);

    /** The folder's child of exactly that file name (a leading "~" included), or the empty
        path when the name would lead out of the folder. */
    static juce::File childNamed (const juce::File& folder, const juce::String& fileName);

    /** Whether a save may use the name: a safe one that every system the product runs on can
        store as a file (none of `forbiddenCharacters`, no trailing dot or space, no device name
        such as CON or LPT1, with or without an extension), and not DEFAULT, which names the init
        patch, so a user preset under it could never be selected by name. Files already named
        otherwise are still listed and loaded; only new names are held to this. */
    static bool isSavableName (const juce::String& name);

    /** Why a save may not use the name, in words for the user ("CON names a device on
        Windows"), or the empty text when isSavableName holds: the one rule behind both. */
    static juce::String whyNotSavable (const juce::String& name);

    /** The characters no Windows file name holds. */
    static constexpr const char* forbiddenCharacters = "<>:\"/\\|?*";

    /** The device name ("CON", "COM1") Windows would open instead of a file of this name, in
        capitals, or the empty text. */
    static juce::String reservedDeviceName (const juce::String& name);

    /** Called once, when the preset manager is initialised: when a test has set neither
        folder, both are found under `documentsFolder` from then on. */
    void useDocumentsUnlessSet();

    /** Finds or creates the folders; whether the user preset folder is there to be used. */
    bool resolveFolders();

    /*  The preset files one listing found, in directory order: the preset folder's, then the
        product folder's. A start lists ten thousand of them, so a file costs bytes in one
        block, not objects of its own: its file name and its preset name (the file name
        without the extension, upper-cased) are kept as UTF-8 there, and a preset name's text
        or a file's path is made only for the files that are asked about.
    */
    class Listing
    {
    public:
        size_t size() const noexcept { return entries.size(); }

        /** The preset name's UTF-8 bytes (no terminator), valid while the listing lives. */
        std::string_view nameBytes (size_t index) const noexcept;
        juce::String name (size_t index) const;
        juce::String path (size_t index) const;

        /** All the listing's bytes, and the file's path reading its file name from them:
            whoever keeps the path keeps the bytes too (the presets' Preset::Block does). */
        std::shared_ptr<const std::string> getText() const noexcept { return bytes; }
        PresetPath presetPath (size_t index) const noexcept;

        /** The file's stamp when the listing asked for stamps, else empty. */
        FileStamp stamp (size_t index) const noexcept { return stamps.empty() ? FileStamp() : stamps[index]; }

        /** The files' indices in the preset list's order (see comparePresets): names by
            code point, equal names by path. */
        std::vector<uint32_t> inListOrder() const;

    private:
        friend class UserPresetFiles;

        struct Entry
        {
            uint32_t fileName = 0; // offsets and lengths in `bytes`
            uint32_t fileNameBytes = 0;
            uint32_t name = 0;
            uint32_t nameBytes = 0;
            uint32_t folder = 0; // index into `folders`
        };

        void add (uint32_t folder, const char* fileName, size_t fileNameBytes, size_t stemBytes);
        void keepOnly (const std::vector<bool>& keep);

        std::shared_ptr<std::string> bytes = std::make_shared<std::string>();
        std::vector<Entry> entries;
        std::vector<FileStamp> stamps;     // one an entry, or none when no stamps were asked for
        std::vector<juce::String> folders; // each with its trailing separator
    };

    /** The plain "*.pexset" files (the extension in any case, hidden ones and links to plain
        files included) of the preset folder, then those of the product folder whose names the
        preset folder does not have, each in directory order. A folder that cannot be read
        lists nothing and says so in the log. `withStamps` asks each file's status for its
        stamp; without, the stamps stay empty and a file costs its entry in the folder's
        listing. With `interruptedWrites`, the same pass gathers there the preset folder's
        files named as `writeReplacing` names its temporary files, whatever their age. Call
        only after `resolveFolders` said yes. */
    Listing listPresetFiles (bool withStamps, std::vector<juce::File>* interruptedWrites = nullptr) const;

    /** The preset folder's child "name.pexset", the name as typed; the empty path when that
        would not lie directly in the folder. */
    juce::File newPresetFile (const juce::String& name) const;

    /** Writes the document beside `target` and renames it over the target, in one rename,
        only once complete: a full disk or a read-only folder leaves the old file whole and
        returns false, and at no moment is there no file under the target's name. */
    static bool writeReplacing (const juce::File& target, const juce::XmlElement& document);

    /** Whether a file name is one `writeReplacing` gives its temporary file:
        ".<name>.<extension>.<32 hexadecimal digits>.tmp". */
    bool isTemporaryFileName (const juce::String& fileName) const;

    /** Deletes the temporary files of saves that were cut short (a crash, a killed host), as
        `listPresetFiles` gathered them: only plain files of `isTemporaryFileName`'s pattern
        directly in the user preset folder, and only those untouched for a minute, so a save
        another instance is making now keeps its file. Returns how many went. */
    int removeInterruptedWrites (const std::vector<juce::File>& found) const;

    /** Removes the product folder's "name.pexset", the older location of user presets. */
    void deleteOlderPresetFile (const juce::String& name);

    /** Deletes a user preset's own file, only ever one directly inside the two folders, and
        for a file of the preset folder the product folder's file of the same name. False
        when there was no such file or it could not be deleted. */
    bool deletePresetFile (const juce::File& file);

    /** Where the user's own presets are listed from, and the older product folder. When both
        are empty at initialise they are found under `documentsFolder` (the user's Documents
        folder when that is empty too) and created on each use; a test sets them directly. */
    juce::File userPresetFolder;
    juce::File productFolder;
    juce::File documentsFolder;

private:
    bool isInsideFolders (const juce::File& file) const;
    void listFolder (const juce::File& folder, bool withStamps, std::vector<juce::File>* interruptedWrites,
                     Listing& listing) const;

    juce::String extension;
    bool locateFoldersInDocuments = false;
};
