#include "presets/SettingsFile.h"

#include "presets/SafeXml.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

namespace SettingsFile
{
juce::String productNameKey() { return "productName"; }
juce::String favouritesKey() { return "favourites"; }

std::unique_ptr<juce::PropertiesFile> createSettingsFile()
{
    const juce::String settingsFolderName = "VORNAK";

    juce::PropertiesFile::Options options;
    options.applicationName = "VORNAK Pexis";
    options.folderName = settingsFolderName + juce::File::getSeparatorString() + "VORNAK Pexis";
    options.filenameSuffix = ".settings";
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.ignoreCaseOfKeyNames = false;
    options.doNotSave = false;
    options.millisecondsBeforeSaving = 3000; // coalesces bursts of favourite toggles
    options.storageFormat = juce::PropertiesFile::storeAsCompressedBinary;

#if JUCE_LINUX || JUCE_BSD
    // The framework roots a per-user file at the home folder here; per-user settings belong in
    // the XDG config folder, which a relative or empty XDG_CONFIG_HOME does not name.
    juce::File config (juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config"));
    if (const char* xdg = std::getenv ("XDG_CONFIG_HOME"); xdg != nullptr && xdg[0] == '/')
        config = juce::File (juce::CharPointer_UTF8 (xdg));

    const auto location =
        config.getChildFile (options.folderName).getChildFile (options.applicationName + options.filenameSuffix);
#else
    const auto location = options.getDefaultFile();
#endif

    removeInterruptedWrites (location);
    if (! setAsideIfUnsafe (location))
        return nullptr;
    auto file = std::make_unique<juce::PropertiesFile> (location, options);

    file->setValue (productNameKey(), "VORNAK Pexis");
    if (! file->saveIfNeeded())
        juce::Logger::writeToLog ("The settings file " + file->getFile().getFullPathName() + " could not be written.");
    return file;
}

namespace
{
    // The binary forms' content: a count, then keys and values as zero-ended strings, which the
    // framework's reader takes as UTF-8 unchecked and walks past the end of a broken sequence.
    // It also looks every key up among those before it, so a file of countless keys (a few
    // hundred compressed bytes can hold a hundred thousand) would keep the host waiting for
    // minutes; this product writes two.
constexpr size_t maxStrings = 2 * 1024;

bool stringsAreUtf8 (const void* content, size_t size)
{
    const auto* data = static_cast<const char*> (content);
    size_t strings = 0;

    for (size_t start = std::min<size_t> (4, size); start < size;)
    {
        if (++strings > maxStrings)
            return false;

        const auto* zero = static_cast<const char*> (std::memchr (data + start, 0, size - start));
        const auto length = (zero != nullptr ? (size_t) (zero - data) : size) - start;

        if (! juce::CharPointer_UTF8::isValidString (data + start, (int) length))
            return false;

        start += length + 1;
    }

    return true;
}
}

namespace
{
    // What one read of a settings file found: whether the framework's reader may meet it, and
    // for the binary forms the content after the magic number (inflated when compressed).
struct Reading
{
    bool safe = true;
    bool binary = false;
    juce::MemoryBlock content;
};

Reading readOnce (const juce::File& file)
{
    Reading reading;
    if (! file.existsAsFile())
        return reading;
    if (file.getSize() > maxFileBytes)
        return reading.safe = false, reading;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return reading; // the framework's reader cannot open it either, and reads nothing

        // At most one byte past the cap, whatever size the file claims or becomes meanwhile.
    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, maxFileBytes + 1);
    if ((int64_t) bytes.getSize() > maxFileBytes)
        return reading.safe = false, reading;

        // The framework's magic numbers: "PROP" for the binary form, "CPRP" for the compressed one.
    const auto magic = bytes.getSize() >= 4 ? juce::ByteOrder::littleEndianInt (bytes.getData()) : 0u;
    if (magic == juce::ByteOrder::makeInt ('P', 'R', 'O', 'P'))
    {
        reading.binary = true;
        reading.content.append (juce::addBytesToPointer (bytes.getData(), 4), bytes.getSize() - 4);
        reading.safe = stringsAreUtf8 (reading.content.getData(), reading.content.getSize());
        return reading;
    }

    if (magic == juce::ByteOrder::makeInt ('C', 'P', 'R', 'P'))
    {
        juce::MemoryInputStream compressed (juce::addBytesToPointer (bytes.getData(), 4), bytes.getSize() - 4, false);
        juce::GZIPDecompressorInputStream inflating (compressed);
        juce::MemoryOutputStream inflated (reading.content, false);
        char buffer[16384];

        reading.binary = true;
        for (int got; (got = inflating.read (buffer, (int) sizeof (buffer))) > 0;)
            if (! inflated.write (buffer, (size_t) got) || (int64_t) inflated.getDataSize() > maxFileBytes)
                return reading.safe = false, reading;

        inflated.flush();
        reading.safe = stringsAreUtf8 (reading.content.getData(), reading.content.getSize());
        return reading;
    }

        // The framework parses the XML form's bytes in place as UTF-8 (unless they start with a UTF-16
        // byte order mark) and reads past the end of a broken sequence.
    const auto* raw = static_cast<const char*> (bytes.getData());
    const bool utf16 = bytes.getSize() >= 2
                       && (juce::CharPointer_UTF16::isByteOrderMarkBigEndian (raw)
                           || juce::CharPointer_UTF16::isByteOrderMarkLittleEndian (raw));
    reading.safe = (utf16 || juce::CharPointer_UTF8::isValidString (raw, (int) bytes.getSize()))
                   && SafeXml::isPlainDocument (SafeXml::textFromBytes (bytes.getData(), bytes.getSize()));
    return reading;
}

    // The binary forms' strings, taken as the framework's reader takes them: a count, then a
    // key and a value per entry while bytes remain, each string up to its zero or the end;
    // an empty key is skipped and a later value of a key replaces an earlier one. The strings
    // were checked as UTF-8 already. The values are gathered by key first: setting them one
    // by one looks each key up among all before it, which a damaged file with thousands of
    // keys turns into millions of comparisons.
void readBinaryContent (const juce::MemoryBlock& content, juce::StringPairArray& values)
{
    jassert (! values.getIgnoresCase()); // the map below tells keys apart by case, as the settings do

    const auto* data = static_cast<const char*> (content.getData());
    const auto size = content.getSize();
    size_t at = std::min<size_t> (4, size);

    auto nextString = [data, size, &at]
    {
        const auto* zero = static_cast<const char*> (std::memchr (data + at, 0, size - at));
        const auto length = (zero != nullptr ? (size_t) (zero - data) : size) - at;
        const auto text = juce::String::fromUTF8 (data + at, (int) length);
        at = std::min (size, at + length + 1);
        return text;
    };

    std::map<juce::String, juce::String> read;

    for (auto count = size >= 4 ? (int) juce::ByteOrder::littleEndianInt (data) : 0; --count >= 0 && at < size;)
    {
        auto key = nextString();
        auto value = nextString();

        if (key.isNotEmpty())
            read[std::move (key)] = std::move (value);
    }

    values.addMap (read);
}
}

bool isSafeToLoad (const juce::File& file) { return readOnce (file).safe; }

void reload (juce::PropertiesFile& settings)
{
    const auto& file = settings.getFile();
    const auto reading = readOnce (file);

    if (! reading.safe)
    {
        setAside (file);
        return;
    }

    if (reading.binary)
        readBinaryContent (reading.content, settings.getAllProperties());
    else if (file.existsAsFile())
        settings.reload(); // the XML form, which this product never writes, is read by the framework
}

bool setAsideIfUnsafe (const juce::File& file) { return isSafeToLoad (file) || setAside (file); }

bool setAside (const juce::File& file)
{
    const auto aside = file.getSiblingFile (file.getFileName() + ".unreadable");
    const bool moved = file.moveFileTo (aside);
    juce::Logger::writeToLog ("The settings file " + file.getFullPathName() + " is damaged"
                              + (moved ? "; it was kept as " + aside.getFullPathName() + " and the settings start afresh."
                                       : " and could not be moved aside; the settings are not read."));
    return moved;
}

bool isTemporaryFileName (const juce::File& settingsFile, const juce::String& fileName)
{
    // The framework's temporary name: the file's name, "_temp", a random number in lower-case
    // hexadecimal (up to 8 digits, the digits of a 32-bit number), then the file's extension.
    // When that name was taken a number is added after it, with "_" when it ends in a digit.
    const auto prefix = settingsFile.getFileNameWithoutExtension() + "_temp";
    const auto suffix = settingsFile.getFileExtension();

    if (! fileName.startsWith (prefix) || ! fileName.endsWith (suffix)
        || fileName.length() <= prefix.length() + suffix.length())
        return false;

    const auto middle = fileName.substring (prefix.length(), fileName.length() - suffix.length());
    const auto hexDigits = middle.initialSectionContainingOnly ("0123456789abcdef");
    const auto rest = middle.substring (hexDigits.length());

    if (hexDigits.isEmpty() || hexDigits.length() > 8 + 4)
        return false;

    return rest.isEmpty()
           || (rest.startsWithChar ('_') && rest.length() > 1 && rest.substring (1).containsOnly ("0123456789"));
}

int removeInterruptedWrites (const juce::File& settingsFile)
{
    const auto folder = settingsFile.getParentDirectory();
    const auto settled = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (1);
    int removed = 0;

    if (! folder.isDirectory())
        return 0;

    const auto wildcard = settingsFile.getFileNameWithoutExtension() + "_temp*" + settingsFile.getFileExtension();

    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, wildcard, juce::File::findFiles))
    {
        const auto& file = entry.getFile();

        if (isTemporaryFileName (settingsFile, file.getFileName()) && entry.getModificationTime() < settled
            && file.deleteFile())
            ++removed;
    }

    if (removed > 0)
        juce::Logger::writeToLog ("Removed " + juce::String (removed)
                                  + " temporary file(s) of interrupted settings saves from " + folder.getFullPathName()
                                  + ".");

    return removed;
}

namespace
{
    // The framework's lock between processes is one per process and file: a second holder in
    // this process would neither wait nor, on some systems, keep the first one's lock when it
    // let go. Instances of this process therefore take turns here first.
std::mutex& instancesOfThisProcess()
{
    static std::mutex m;
    return m;
}
}

ScopedStoreLock::ScopedStoreLock() : processes ("VORNAK Pexis favourites " + juce::SystemStats::getLogonName())
{
    instancesOfThisProcess().lock();
    locked = processes.enter (10000);
    if (! locked)
        juce::Logger::writeToLog ("The favourites are written without waiting for another instance that holds them.");
}

ScopedStoreLock::~ScopedStoreLock()
{
    if (locked)
        processes.exit();
    instancesOfThisProcess().unlock();
}
} // namespace SettingsFile
