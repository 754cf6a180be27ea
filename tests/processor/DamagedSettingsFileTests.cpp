#include <gtest/gtest.h>

#include "presets/PresetManager.h"
#include "presets/SettingsFile.h"
#include "processor/PexisProcessor.h"
#include "tests/TemporaryHome.h"

/*  A settings file that the framework's reader must never meet: it inflates without limit and
    parses XML by recursion, so one damaged or hostile file in the user's config folder would
    take every host that loads the plug-in down with it. Such a file is kept aside, byte for
    byte, and the instance starts with fresh settings. */
namespace
{
juce::File settingsFileIn (const TemporaryHome& home)
{
    return home.settingsRoot().getChildFile ("VORNAK/VORNAK Pexis/VORNAK Pexis.settings");
}

juce::MemoryBlock text (const juce::String& s) { return { s.toRawUTF8(), s.getNumBytesAsUTF8() }; }

juce::MemoryBlock repeated (const juce::String& head, const juce::String& unit, int count, const juce::String& tail)
{
    juce::MemoryOutputStream out;
    out << head;
    for (int i = 0; i < count; ++i)
        out << unit;
    out << tail;
    return out.getMemoryBlock();
}

    // The compressed form ("CPRP", then zlib) of one endless string: what the framework's reader
    // would inflate whole into memory, looking for the string's end.
juce::MemoryBlock compressedBomb (int64_t inflatedBytes)
{
    juce::MemoryOutputStream out;
    out.writeInt (juce::ByteOrder::makeInt ('C', 'P', 'R', 'P'));
    {
        juce::GZIPCompressorOutputStream zip (out, 9);
        zip.writeInt (1);
        juce::HeapBlock<char> chunk (1 << 20);
        std::fill (chunk.get(), chunk.get() + (1 << 20), 'a');
        for (int64_t written = 0; written < inflatedBytes; written += 1 << 20)
            zip.write (chunk.get(), 1 << 20);
    }
    return out.getMemoryBlock();
}

struct DamagedFile
{
    const char* name;
    std::function<juce::MemoryBlock()> bytes;
};

const std::vector<DamagedFile>& damagedFiles()
{
    static const std::vector<DamagedFile> files {
            // Two hundred thousand nested elements: the framework's parser recurses once per level.
        { "deeply nested XML", [] { return repeated ("<?xml version=\"1.0\"?><PROPERTIES>", "<a>", 200000, ""); } },
            // A processing instruction followed by text inside an element: the parser steps back
            // before it and reads it again, for ever.
        { "instruction inside the root", [] { return text ("<PROPERTIES><?pi x?>text</PROPERTIES>"); } },
            // Found by the fuzzer: the framework parses the XML form's bytes in place as UTF-8
            // and read past the end of this file's broken sequences.
        { "XML that is not UTF-8",
          []
          {
              static const char bytes[] =
                  "\x3c\x50\x52\x4f\x50\x45\x52\x54\x49\x45\x53\x3e\x01\x43\x52\x54\x49\x45\x53\x3e\x01\x43\xda\x65"
                  "\xfe\x2a\xe1\xda\xff\xff\xff\x3c\x2f\x50\x52\x4f\x50\x45\x52\x54\x49\x45\x53\x3e\xff\xff\xff\xff"
                  "\xff\xff\xff\xff\xff\x50\x4f\x52\x50\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff"
                  "\xff\xff\x9f\x9f\x9f\x9f\x9f\x9f\x9f\x9f\x9f\x9f\x9f\x9f\x9f\x9f\x9f\x97\x9f\x9f\x9f\x9f\x9f\x9f"
                  "\x9f\x9f\x9f\x9f\x9f\x9f\x9f\x9f\x9f\x2f\xff\x1f\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff\xff";
              return juce::MemoryBlock (bytes, sizeof (bytes) - 1);
          } },
            // Found by the fuzzer: the framework takes the binary forms' strings as UTF-8 unchecked,
            // and the favourites' reader walked past the end of this value's broken sequence.
        { "compressed strings that are not UTF-8",
          []
          {
              juce::MemoryOutputStream bytes;
              juce::Base64::convertFromBase64 (
                  bytes, "Q1BSUHjaY2JgYCgoyk8pTa7xS8xNZQjzD/Jz9FYISK3ILGZISyzLLy3KLEktZnBy9PNWcNR3"
                         "cgwOVgh2Df//YVAABKm4AEoTEh8=");
              return bytes.getMemoryBlock();
          } },
        { "binary strings that are not UTF-8",
          []
          {
              juce::MemoryOutputStream bytes;
              bytes.writeInt (juce::ByteOrder::makeInt ('P', 'R', 'O', 'P'));
              bytes.writeInt (1);
              static const char strings[] = "favourites\0BANK A/\xc3";
              bytes.write (strings, sizeof (strings));
              return bytes.getMemoryBlock();
          } },
            // Found by the fuzzer: the framework's reader looks each key up among all before it.
        { "compressed content of a hundred thousand keys",
          []
          {
              juce::MemoryOutputStream out;
              out.writeInt (juce::ByteOrder::makeInt ('C', 'P', 'R', 'P'));
              {
                  juce::GZIPCompressorOutputStream zip (out, 9);
                  zip.writeInt (100000);
                  for (int i = 0; i < 100000; ++i)
                  {
                      const auto key = "key" + juce::String (i);
                      zip.write (key.toRawUTF8(), key.getNumBytesAsUTF8() + 1);
                      zip.writeByte (0);
                  }
              }
              return out.getMemoryBlock();
          } },
        { "compressed content of 512 MB", [] { return compressedBomb (512LL * 1024 * 1024); } },
        { "file over 4 MB", [] { return repeated ("PROP", "\x01", 5 * 1024 * 1024, ""); } },
    };
    return files;
}
}

TEST (DamagedSettingsFile, IsKeptAsideAndTheInstanceStartsAfresh)
{
    for (const auto& damaged : damagedFiles())
    {
        SCOPED_TRACE (damaged.name);
        TemporaryHome home;
        const auto file = settingsFileIn (home);
        const auto bytes = damaged.bytes();
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
        EXPECT_FALSE (SettingsFile::isSafeToLoad (file));

        {
            PexisProcessor processor;
            for (auto& preset : processor.getPresetManager()->presets)
                EXPECT_FALSE (preset->favourite);
        }

        juce::MemoryBlock kept;
        ASSERT_TRUE (file.getSiblingFile ("VORNAK Pexis.settings.unreadable").loadFileAsData (kept));
        EXPECT_TRUE (kept == bytes);
        ASSERT_TRUE (SettingsFile::isSafeToLoad (file));
        EXPECT_EQ (SettingsFile::createSettingsFile()->getValue (SettingsFile::productNameKey()), "VORNAK Pexis");
    }
}

TEST (DamagedSettingsFile, MetWhileRunningLeavesTheFavouritesInMemory)
{
    TemporaryHome home;
    const auto file = settingsFileIn (home);
    {
        auto settings = SettingsFile::createSettingsFile();
        settings->setValue (SettingsFile::favouritesKey(), "BANK A/BASS SEQUENCE\n");
        ASSERT_TRUE (settings->save());
    }

    PexisProcessor processor;
    auto& manager = *processor.getPresetManager();
    auto favourites = [&manager]
    {
        juce::StringArray names;
        for (auto& preset : manager.presets)
            if (preset->favourite)
                names.add (preset->name);
        return names;
    };
    ASSERT_EQ (favourites(), juce::StringArray { "BASS SEQUENCE" });

    // Another program damages the file while the instance runs; the instance re-reads it before
    // its next favourites change.
    const auto damaged = damagedFiles().front().bytes();
    ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getSize()));
    processor.readFavourites();

    EXPECT_EQ (favourites(), juce::StringArray { "BASS SEQUENCE" });
    EXPECT_TRUE (file.getSiblingFile ("VORNAK Pexis.settings.unreadable").existsAsFile());
}

TEST (DamagedSettingsFile, EveryFormTheFrameworkWritesIsStillRead)
{
    TemporaryHome home;
    const auto file = settingsFileIn (home);
    const auto favourites = juce::String::fromUTF8 ("BANK A/BASS SEQUENCE\nUSER/\xc3\x9cN\xc3\x8f\xf0\x9f\x8e\xb9\n");

    for (auto format : { juce::PropertiesFile::storeAsXML, juce::PropertiesFile::storeAsBinary,
                         juce::PropertiesFile::storeAsCompressedBinary })
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = format;
        {
            juce::PropertiesFile written (file, options);
            written.setValue (SettingsFile::favouritesKey(), favourites);
            ASSERT_TRUE (written.save());
        }
        EXPECT_TRUE (SettingsFile::isSafeToLoad (file));
        EXPECT_EQ (SettingsFile::createSettingsFile()->getValue (SettingsFile::favouritesKey()), favourites);
        EXPECT_FALSE (file.getSiblingFile ("VORNAK Pexis.settings.unreadable").exists());
    }
}

// The favourites read takes the file's values from the bytes it checked, in one read: for every
// shape of binary content the framework's reader meets, the values are the framework's own.
TEST (DamagedSettingsFile, OneReadTakesTheValuesTheFrameworkWould)
{
    TemporaryHome home;
    const auto file = settingsFileIn (home);
    ASSERT_TRUE (file.getParentDirectory().createDirectory());

    // The binary content after the magic number: a count, then zero-ended strings.
    auto content = [] (int count, const std::vector<std::string>& strings, bool lastEnded)
    {
        juce::MemoryOutputStream out;
        out.writeInt (count);
        for (std::size_t i = 0; i < strings.size(); ++i)
        {
            out.write (strings[i].data(), strings[i].size());
            if (i + 1 < strings.size() || lastEnded)
                out.writeByte (0);
        }
        return out.getMemoryBlock();
    };
    auto stored = [] (const juce::MemoryBlock& body, bool compressed)
    {
        juce::MemoryOutputStream out;
        out.writeInt (
            juce::ByteOrder::makeInt (compressed ? 'C' : 'P', compressed ? 'P' : 'R', compressed ? 'R' : 'O', 'P'));
        if (! compressed)
            out << body;
        else
        {
            juce::GZIPCompressorOutputStream zip (out, 9);
            zip.write (body.getData(), body.getSize());
        }
        return out.getMemoryBlock();
    };

    const std::string favourites = "favourites", line = "BANK A/BASS SEQUENCE\n";

    // A thousand entries: keys out of order, some given twice, one the value held in memory.
    std::vector<std::string> many;
    for (int i = 0; i < 1000; ++i)
    {
        many.push_back (i % 97 == 0 ? "kept" : "key " + std::to_string ((i * 7919) % 600));
        many.push_back ("value " + std::to_string (i));
    }
    const std::vector<std::pair<const char*, juce::MemoryBlock>> contents {
        { "two values", content (2, { favourites, line, "productName", "VORNAK Pexis" }, true) },
        { "count below the strings", content (1, { "other", "1", favourites, line }, true) },
        { "count above the strings", content (9, { favourites, line }, true) },
        { "negative count", content (-1, { favourites, line }, true) },
        { "last value without its zero", content (1, { favourites, line }, false) },
        { "key without a value", content (2, { favourites, line, "lonely" }, true) },
        { "empty key skipped", content (2, { "", "x", favourites, line }, true) },
        { "a key twice", content (2, { favourites, "USER/A\n", favourites, line }, true) },
        { "many keys, some twice", content (1000, many, true) },
        { "letters beyond ASCII", content (1, { favourites, "USER/\xc3\x9cN\xc3\x8f\xf0\x9f\x8e\xb9\n" }, true) },
        { "count cut short", juce::MemoryBlock ("\x02\x00", 2) },
        { "nothing after the magic number", juce::MemoryBlock() },
    };

    for (bool compressed : { false, true })
        for (const auto& [name, body] : contents)
        {
            SCOPED_TRACE (juce::String (name) + (compressed ? ", compressed" : ""));
            const auto bytes = stored (body, compressed);
            ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));

            // Both start from the same value in memory, which a file without that key keeps.
            juce::PropertiesFile::Options options;
            juce::PropertiesFile framework (file, options), ours (file, options);
            for (auto* settings : { &framework, &ours })
                settings->getAllProperties().set ("kept", "from memory");

            framework.reload();
            SettingsFile::reload (ours);
            // The same keys with the same values; a property set has no order a reader can see.
            EXPECT_TRUE (ours.getAllProperties() == framework.getAllProperties())
                << "ours: " << ours.getAllProperties().getDescription()
                << "\nframework's: " << framework.getAllProperties().getDescription();
            EXPECT_FALSE (file.getSiblingFile ("VORNAK Pexis.settings.unreadable").exists());
        }

    // The XML form is the framework's to read; a damaged file is set aside with nothing read.
    {
        juce::PropertiesFile::Options options;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        juce::PropertiesFile written (file, options);
        written.setValue ("favourites", juce::String (line));
        ASSERT_TRUE (written.save());
        juce::PropertiesFile ours (file, {});
        ours.getAllProperties().clear();
        SettingsFile::reload (ours);
        EXPECT_EQ (ours.getValue ("favourites"), juce::String (line));
    }
    juce::PropertiesFile pointed (file, {});
    pointed.getAllProperties().set ("favourites", "in memory");
    const auto damaged = damagedFiles().front().bytes();
    ASSERT_TRUE (file.replaceWithData (damaged.getData(), damaged.getSize()));
    SettingsFile::reload (pointed);
    EXPECT_EQ (pointed.getValue ("favourites"), "in memory");
    EXPECT_TRUE (file.getSiblingFile ("VORNAK Pexis.settings.unreadable").existsAsFile());
}
