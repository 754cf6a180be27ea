/*
 * Checks the preset zip embedded in the binary data. The checks cover its folder layout, pack info
 * and pictures, each preset's keys, values and categories, the preset manager built over it,
 * pictures shared between two instances, and that no two sounds are near copies. The last test
 * checks that `FactoryArchive`'s own directory reading and inflating match JUCE's `ZipFile`, over
 * the shipped bytes and over many damaged copies of a small archive. The `ShippedArchive` fixture
 * opens the embedded bytes afresh for each test and shares one parameter list and parser among its
 * checks. Each reading is kept as one descriptive line per entry, so two readers compare as string
 * vectors.
 */
#include "PresetTestSupport.h"

#include "PexisBinaryData.h"
#include "presets/FactoryCategoryIndex.h"
#include "editor/browser/PackImage.h"
#include "presets/PexisPresetParser.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <map>
#include <set>
#include <string_view>
#include <thread>

using namespace presettest;

namespace
{
// Every category a preset may carry. `EveryPresetIsCompleteAndLegal` requires each preset's
// categories to come from this set and every member to be used at least once.
const std::set<juce::String> knownCategories { "arpeggiator", "bass", "drum", "experimental", "fxs",
                                               "keys",        "lead", "mpe",  "pads",         "sequence" };

struct ShippedArchive : ::testing::Test
{
    // The stream reads the embedded bytes in place without copying them. It must be declared
    // before `zip`, because members initialise in declaration order and the `ZipFile` reads from
    // this stream.
    juce::MemoryInputStream stream { PexisBinaryData::Presets_zip, (size_t) PexisBinaryData::Presets_zipSize, false };
    juce::ZipFile zip { stream };
    VornakAnalogParameterList parameters;
    PexisPresetParser parser;

    // Gives an entry's whole contents as a string, or an empty string when no stream can be made
    // for the index. Callers parse the result and assert the parse is non-null.
    juce::String text (int index)
    {
        std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
        return in != nullptr ? in->readEntireStreamAsString() : juce::String();
    }

    // Indices of the entries whose names end in ".pexset", in archive order. The list is rebuilt
    // on every call.
    std::vector<int> presetEntries()
    {
        std::vector<int> entries;
        for (int i = 0; i < zip.getNumEntries(); ++i)
            if (zip.getEntry (i)->filename.endsWith (".pexset"))
                entries.push_back (i);
        return entries;
    }
};
} // namespace

// Every entry lives under "Presets/". Each file sits exactly one pack folder deep, and each pack
// holds its info plist, its picture and at least one preset.
TEST_F (ShippedArchive, LayoutFollowsTheWalksRules)
{
    ASSERT_GT (zip.getNumEntries(), 0);
    std::set<juce::String> directoriesSeen;
    std::map<juce::String, std::set<juce::String>> filesPerPack;

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto name = zip.getEntry (i)->filename;
        const auto parts = juce::StringArray::fromTokens (name, "/", {});

        // Asserted rather than expected, because the token checks below assume the "Presets"
        // prefix.
        ASSERT_TRUE (name.startsWith ("Presets/")) << name;

        if (name.endsWithChar ('/'))
        {
            // "Presets/" or "Presets/<Pack>/": one folder level, nothing deeper.
            EXPECT_LE (parts.size(), 3) << name;
            directoriesSeen.insert (name);
            continue;
        }

        // A file must split into exactly "Presets", pack and file name. For example, "Presets/BANK
        // A/packInfo.plist" gives three parts.
        ASSERT_EQ (parts.size(), 3) << name; // Presets, pack, file
        const auto folder = "Presets/" + parts[1] + "/";
        // `directoriesSeen` only holds folder entries already passed, so this requires each
        // folder's own entry to come earlier in archive order than its files.
        EXPECT_EQ (directoriesSeen.count (folder), 1u) << name << " comes before its folder's entry";
        filesPerPack[parts[1]].insert (parts[2]);
    }

    // At least six pack folders hold files.
    EXPECT_GE (filesPerPack.size(), 6u);

    for (const auto& [pack, files] : filesPerPack)
    {
        EXPECT_EQ (files.count ("packInfo.plist"), 1u) << pack;
        EXPECT_EQ (files.count ("packImage.png"), 1u) << pack;
        EXPECT_TRUE (std::any_of (files.begin(), files.end(), [] (auto& f) { return f.endsWith (".pexset"); }))
            << pack << " has no presets";
    }
}

TEST_F (ShippedArchive, PackFilesAndPictures)
{
    std::map<juce::String, PackInfo> packs;

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto name = zip.getEntry (i)->filename;
        // Takes the text between the first and second slash, so "Presets/BANK A/packInfo.plist"
        // gives "BANK A".
        const auto pack = name.fromFirstOccurrenceOf ("/", false, false).upToFirstOccurrenceOf ("/", false, false);

        if (name.endsWith ("packInfo.plist"))
        {
            auto root = juce::parseXML (text (i));
            ASSERT_NE (root, nullptr) << name;
            // Every pack's plist must parse through the preset parser and give a non-empty name
            // and description.
            packs[pack] = parser.readPackInfo (root.get());
            EXPECT_TRUE (packs[pack].packName.isNotEmpty()) << name;
            EXPECT_TRUE (packs[pack].packDescription.isNotEmpty()) << name;
        }
        else if (name.endsWith ("packImage.png"))
        {
            std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i));
            juce::MemoryBlock data;
            in->readIntoMemoryBlock (data);
            // The picture must decode through any of JUCE's registered image formats into a valid
            // image.
            EXPECT_TRUE (juce::ImageFileFormat::loadFrom (data.getData(), data.getSize()).isValid()) << name;
        }
    }

    // `operator[]` inserts a default `PackInfo` for any pack that has no plist, so the loop below
    // also visits and counts it.
    for (const char* maker : { "BANK A", "BANK B", "BANK C", "MPE", "TEMPLATES" })
        EXPECT_TRUE (packs[maker].isVornakPack) << maker;

    // Counts the packs not flagged as Vornak packs; at least two are required.
    int others = 0;
    for (const auto& [pack, info] : packs)
    {
        others += info.isVornakPack ? 0 : 1;

        // A pack's web page, where it has one, is a real address the browser's button can open:
        // never a placeholder on a name reserved for examples and tests.
        if (info.webURL.isEmpty())
            continue;
        // `toString (false)` leaves out any URL parameters, so the scheme check sees the bare
        // address.
        const auto address = info.webURL.toString (false);
        // The host is lower-cased so the reserved-name comparisons ignore case.
        const auto host = info.webURL.getDomain().toLowerCase();
        EXPECT_TRUE (address.startsWith ("https://")) << pack << ": " << address;
        EXPECT_TRUE (host.containsChar ('.')) << pack << ": " << address;
        for (const char* reserved : { "example.com", "example.net", "example.org", "localhost" })
            EXPECT_FALSE (host == reserved || host.endsWith (juce::String (".") + reserved)) << pack << ": " << address;
        // These reserved names are matched as suffixes only, so a host such as "shop.test" fails.
        for (const char* reserved : { ".example", ".test", ".invalid", ".localhost" })
            EXPECT_FALSE (host.endsWith (reserved)) << pack << ": " << address;
    }
    EXPECT_GE (others, 2);
}

// The browser's categories have no brass, and a player who filters for keys wants pianos, organs
// and mallets: no brass or horn sound is filed under "keys".
TEST_F (ShippedArchive, BrassIsNotFiledAsKeys)
{
    // Matched as whole words, so a name containing one of these only inside a longer word is not
    // taken as brass.
    const juce::StringArray brassWords { "brass",      "horn",   "trumpet",   "trombone", "sax",
                                         "flugelhorn", "cornet", "euphonium", "tuba",     "bugle" };
    int brass = 0;
    for (const auto index : presetEntries())
    {
        const auto entryName = zip.getEntry (index)->filename;
        // `dropLastCharacters (7)` removes ".pexset". The rest is lower-cased and split on spaces
        // and hyphens, so "Soft Horn-Pad" gives "soft", "horn" and "pad".
        const auto words = juce::StringArray::fromTokens (
            entryName.fromLastOccurrenceOf ("/", false, false).dropLastCharacters (7).toLowerCase(), " -", {});
        // Every preset in the Brass Section pack is checked whatever its name. Presets elsewhere
        // are checked only when a brass word appears in their name.
        const auto inBrassPack = entryName.startsWith ("Presets/Brass Section/");
        if (! inBrassPack
            && ! std::any_of (brassWords.begin(), brassWords.end(), [&] (const auto& w) { return words.contains (w); }))
            continue;

        ++brass;
        auto root = juce::parseXML (text (index));
        ASSERT_NE (root, nullptr) << entryName;
        const auto categories = readPresetCategories (root.get());
        EXPECT_EQ (std::count (categories.begin(), categories.end(), "keys"), 0) << entryName;
        // Keeping brass out of "keys" must not leave a preset with no category at all.
        EXPECT_FALSE (categories.empty()) << entryName;
    }
    // Requires at least fifty brass sounds, so the check cannot pass by matching none.
    EXPECT_GE (brass, 50);
}

TEST_F (ShippedArchive, EveryPresetIsCompleteAndLegal)
{
    std::set<juce::String> names;
    std::set<juce::String> categoriesUsed;
    const auto entries = presetEntries();
    ASSERT_FALSE (entries.empty());

    for (const auto index : entries)
    {
        const auto entryName = zip.getEntry (index)->filename;
        // Names are compared upper-cased without ".pexset", so two files differing only in case,
        // or sharing a name across packs, count as a duplicate. "DEFAULT" is kept for the
        // manager's own extra preset.
        const auto presetName = entryName.fromLastOccurrenceOf ("/", false, false).dropLastCharacters (7).toUpperCase();
        EXPECT_NE (presetName, "DEFAULT");
        EXPECT_TRUE (names.insert (presetName).second) << presetName << " is used twice";

        auto root = juce::parseXML (text (index));
        ASSERT_NE (root, nullptr) << entryName;

        for (const auto& category : readPresetCategories (root.get()))
        {
            EXPECT_EQ (knownCategories.count (category), 1u) << entryName << ": " << category;
            categoriesUsed.insert (category);
        }

        // Every key but "Categories" names a host parameter; each appears once; all are there.
        std::set<std::string> keys;
        juce::String key;
        // The children of the root's first element alternate key and value elements. `key` keeps
        // the latest key's text, and each value element is checked against the key before it.
        for (const auto* element : root->getFirstChildElement()->getChildIterator())
        {
            if (element->hasTagName ("key"))
            {
                key = element->getAllSubText();
                continue;
            }
            // The value after the "Categories" key was already read by `readPresetCategories`
            // above.
            if (key == "Categories")
                continue;

            // A key no parameter answers to fails here, before its value is looked at.
            const auto* parameter = parameters.findParameter (key.toStdString());
            ASSERT_NE (parameter, nullptr) << entryName << ": " << key;
            // Duplicates are counted by parameter id, so two different keys that name one
            // parameter still count as a repeat.
            EXPECT_TRUE (keys.insert (parameter->id).second) << entryName << ": " << key;

            const auto value = element->getAllSubText();

            // A parameter with a destination table is stored as one of its label strings. For
            // example, a destination must be written as the label text, never as a number.
            if (parameter->destinationTable != nullptr)
            {
                EXPECT_TRUE (element->hasTagName ("string")) << key;
                EXPECT_NE (std::find (parameter->labels.begin(), parameter->labels.end(), value.toStdString()),
                           parameter->labels.end())
                    << entryName << ": " << key << " = " << value;
            }
            else if (parameter->hasFlag (ParameterFlag::SyncList))
            {
                EXPECT_TRUE (element->hasTagName ("string")) << key;
                // A sync-list value is a string that `findValueForText` must be able to map to a
                // value.
                EXPECT_TRUE (parameter->findValueForText (value.toStdString()).has_value())
                    << entryName << ": " << key << " = " << value;
            }
            else
            {
                EXPECT_TRUE (element->hasTagName ("real")) << key;
                double number = 0.0;
                // Any other parameter is a real number, which must parse and lie within the
                // parameter's minimum and maximum, both ends included.
                ASSERT_TRUE (PresetParser::readNumber (value, number)) << entryName << ": " << key;
                EXPECT_GE (number, parameter->minimum) << entryName << ": " << key;
                EXPECT_LE (number, parameter->maximum) << entryName << ": " << key;
            }
        }

        // The number of distinct parameters set must equal the number of host parameters.
        EXPECT_EQ (keys.size(), parameters.getHostParameters().size()) << entryName;
    }

    // Set equality adds to the per-preset check above: each known category is used by at least one
    // preset.
    EXPECT_EQ (categoriesUsed, knownCategories); // every category has at least one sound
}

TEST_F (ShippedArchive, DefaultPresetIsAMotionSequencedBass)
{
    const auto* entry = zip.getEntry ("Presets/BANK A/Bass sequence.pexset");
    ASSERT_NE (entry, nullptr);

    // The entry is found by name twice: once to assert it exists, once for the index that `text`
    // reads.
    auto root = juce::parseXML (text (zip.getIndexOfFileName ("Presets/BANK A/Bass sequence.pexset")));
    ASSERT_NE (root, nullptr);
    // The categories must be exactly "bass" then "sequence", in that order.
    EXPECT_EQ (readPresetCategories (root.get()), (std::vector<juce::String> { "bass", "sequence" }));

    // The preset is applied over a default state, so any value it leaves out keeps its default.
    const auto state = parser.parse (PresetState { makeDefaultState (parameters), {} }, root.get(), &parameters).state;
    EXPECT_EQ (valueOf (state, "MotionSeqState"), 1.0);
    EXPECT_NE (valueOf (state, "MotionSeqDestination1"), 0.0);
    EXPECT_NE (valueOf (state, "MotionSeqAmount1"), 0.0);

    std::set<double> steps;
    // Step parameters are named with two-digit numbers, so step 3 reads "MotionSeqStep03". The
    // loop runs over the sequence's own length, cut to an integer.
    for (int step = 1; step <= (int) valueOf (state, "MotionSeqLength"); ++step)
        steps.insert (valueOf (state, "MotionSeqStep" + juce::String (step).paddedLeft ('0', 2)));
    // At least four distinct step values among the played steps.
    EXPECT_GE (steps.size(), 4u); // a pattern, not a constant offset
}

TEST_F (ShippedArchive, ManagerOverTheShippedArchive)
{
    RecordingDelegate delegate;
    // The manager reads the same embedded archive, with "Bass Sequence" as the preset to load at
    // start and its own parser.
    PresetManager manager ("pexset", PexisBinaryData::Presets_zip, (size_t) PexisBinaryData::Presets_zipSize,
                           "Bass Sequence", std::make_unique<PexisPresetParser>());
    // The delegate gets the manager before `initialise`, which calls back into it.
    delegate.manager = &manager;
    manager.initialise (&delegate, nullptr, makeDefaultState (delegate.parameters));

    std::vector<juce::String> directoryNames;
    for (auto& d : manager.directories)
        directoryNames.push_back (d->name);
    // ALL, USER and FAVOURITES come first, then the five Vornak packs, then the other packs in
    // alphabetical order, each shown upper-cased.
    EXPECT_EQ (directoryNames, (std::vector<juce::String> { "ALL",
                                                            "USER",
                                                            "FAVOURITES",
                                                            "BANK A",
                                                            "BANK B",
                                                            "BANK C",
                                                            "MPE",
                                                            "TEMPLATES",
                                                            "ACID WORKS",
                                                            "ARP MACHINES",
                                                            "BRASS SECTION",
                                                            "KEY ROOM",
                                                            "LEAD LINES",
                                                            "NIGHT CIRCUITS",
                                                            "PAD FIELDS",
                                                            "PLUCKS AND MALLETS",
                                                            "PRESSURE POINTS",
                                                            "STEP MOTION",
                                                            "SUB STATION",
                                                            "TAPE GARDEN",
                                                            "TEXTURE LAB" }));

    // The USER directory shows its embedded picture.
    const auto user = std::find_if (manager.directories.begin(), manager.directories.end(),
                                    [] (const auto& d) { return d->getKind() == userDirectoryKind; });
    ASSERT_NE (user, manager.directories.end());
    // The USER picture is 480 by 480 pixels.
    EXPECT_EQ (PackImage::of (**user).getWidth(), 480);
    EXPECT_EQ (PackImage::of (**user).getHeight(), 480);

    // The start preset was named "Bass Sequence" and its file is "Bass sequence.pexset", but the
    // loaded name reads upper-cased.
    EXPECT_EQ (manager.getLoadedPresetName(), "BASS SEQUENCE");
    // Initialising applies exactly one state to the delegate.
    ASSERT_EQ (delegate.applied.size(), 1u);
    // One preset per ".pexset" entry plus the manager's DEFAULT.
    EXPECT_EQ (manager.presets.size(), presetEntries().size() + 1); // and DEFAULT

    // Every shipped preset loads.
    for (auto& preset : manager.presets)
    {
        // Only factory presets are loaded here; USER and DEFAULT entries are skipped.
        if (preset->kind == factoryPresetKind)
        {
            // A preset passes if `loadPreset` reports success or if it is already the loaded
            // preset.
            EXPECT_TRUE (manager.loadPreset (preset.get()) || preset.get() == manager.loadedPreset.load())
                << preset->name;
        }
    }
}

// The packer's category index says of every shipped preset what reading the preset says, so
// listing from it and listing by parsing give the same library.
TEST_F (ShippedArchive, EveryPacksCategoryIndexAgreesWithItsPresets)
{
    // Keyed by pack folder with its trailing slash, the same form each preset's folder takes
    // below.
    std::map<juce::String, FactoryCategoryIndex> indexes; // by pack folder
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto name = zip.getEntry (i)->filename;
        if (name.endsWith (juce::String ("/") + FactoryCategoryIndex::fileName))
        {
            // `true` keeps the slash, so "Presets/BANK A/x" gives "Presets/BANK A/".
            const auto folder = name.upToLastOccurrenceOf ("/", true, false);
            indexes[folder].add (folder, text (i));
        }
    }

    for (const auto i : presetEntries())
    {
        const auto* entry = zip.getEntry (i);
        const auto folder = entry->filename.upToLastOccurrenceOf ("/", true, false);
        // Every folder holding presets needs an index file.
        ASSERT_EQ (indexes.count (folder), 1u) << folder << " has no category index";
        // An index entry matches only by both name and uncompressed size, so a listing made for a
        // preset of a different size is not found.
        const auto* listed = indexes[folder].find (entry->filename, entry->uncompressedSize);
        ASSERT_NE (listed, nullptr) << entry->filename << " is not in its pack's index at its size";
        const auto root = parsePresetDocument (text (i));
        // The listed categories must equal the parsed ones, in the same order.
        EXPECT_EQ (*listed, readPresetCategories (root.get())) << entry->filename;
    }
}

// Every instance shows the same decoded pictures (the USER picture and each pack's), made once
// per process: two instances starting and showing their pictures at once on two threads get the
// very same pixels, which stay whole for the one left when the other goes.
TEST_F (ShippedArchive, InstancesOnTwoThreadsSharePicturesDecodedOnce)
{
    struct Instance
    {
        RecordingDelegate delegate;
        // Held by pointer so the first instance's manager can be destroyed part-way through the
        // test while the second one lives on.
        std::unique_ptr<PresetManager> manager =
            std::make_unique<PresetManager> ("pexset", PexisBinaryData::Presets_zip,
                                             (size_t) PexisBinaryData::Presets_zipSize, "Bass Sequence",
                                             std::make_unique<PexisPresetParser>());

        // Collects each directory's picture by directory name. Directories whose picture is not
        // valid are left out.
        std::map<juce::String, juce::Image> pictures() const
        {
            std::map<juce::String, juce::Image> byDirectory;
            for (const auto& directory : manager->directories)
                if (const auto picture = PackImage::of (*directory); picture.isValid())
                    byDirectory[directory->name] = picture;
            return byDirectory;
        }

        std::map<juce::String, juce::Image> shown;
    };

    Instance first, second;
    std::vector<std::thread> starts;
    // Each thread initialises its own manager and records its pictures, so both instances start at
    // the same time.
    for (auto* instance : { &first, &second })
        starts.emplace_back (
            [instance]
            {
                instance->manager->initialise (&instance->delegate, nullptr,
                                               makeDefaultState (instance->delegate.parameters));
                instance->shown = instance->pictures();
            });
    // Both threads are joined before `shown` is read, so each map is complete.
    for (auto& thread : starts)
        thread.join();

    const auto& pictures = second.shown;
    // ALL and FAVOURITES show no picture, so the count is two fewer than the directories.
    ASSERT_EQ (pictures.size(), first.manager->directories.size() - 2) << "USER and every pack, not ALL or FAVOURITES";
    ASSERT_EQ (first.shown.size(), pictures.size());
    for (const auto& [name, picture] : first.shown)
        EXPECT_EQ (picture.getPixelData(), pictures.at (name).getPixelData()) << name << " decoded twice";

    // Decoded again from the module's bytes, apart from the table: the pixels the second
    // instance still shows after the first one has gone are the picture's.
    first.manager.reset();
    int size = 0;
    // `getNamedResource` fills in `size` with the resource's byte count.
    const auto* png = PexisBinaryData::getNamedResource ("USER_png", size);
    const auto fresh = PackImage::decode (png, (size_t) size, "User Presets");
    const auto& user = pictures.at ("USER");
    ASSERT_EQ (user.getBounds(), fresh.getBounds());
    // Samples every fifth column of every seventh row; the first mismatch stops the test.
    for (int y = 0; y < fresh.getHeight(); y += 7)
        for (int x = 0; x < fresh.getWidth(); x += 5)
            ASSERT_EQ (user.getPixelAt (x, y).getARGB(), fresh.getPixelAt (x, y).getARGB()) << x << ", " << y;
}

TEST_F (ShippedArchive, NoTwoSoundsAreNearCopies)
{
    // Each sound's values read once, in the default state's order, so a pair compares two rows.
    const auto defaults = makeDefaultState (parameters);
    std::vector<juce::String> names;
    std::vector<std::vector<double>> values;

    for (const auto index : presetEntries())
    {
        auto root = juce::parseXML (text (index));
        ASSERT_NE (root, nullptr);
        // Each preset is applied over the same defaults, so unset values match across sounds.
        const auto state = parser.parse (PresetState { defaults, {} }, root.get(), &parameters).state;
        // Child count and id order must match the defaults. This makes entry i of every row the
        // same parameter, so rows can be compared position by position.
        ASSERT_EQ (state.getNumChildren(), defaults.getNumChildren());
        names.push_back (zip.getEntry (index)->filename);
        values.emplace_back();
        for (int i = 0; i < state.getNumChildren(); ++i)
        {
            ASSERT_EQ (state.getChild (i)["id"], defaults.getChild (i)["id"]);
            values.back().push_back ((double) state.getChild (i)["value"]);
        }
    }

    // Compares every pair once, with a after b never checked again.
    for (size_t a = 0; a < values.size(); ++a)
        for (size_t b = a + 1; b < values.size(); ++b)
        {
            int differences = 0;
            for (size_t i = 0; i < values[a].size(); ++i)
                differences += std::abs (values[a][i] - values[b][i]) > 1.0e-6 ? 1 : 0;
            // Two sounds must differ in at least three parameters.
            EXPECT_GE (differences, 3) << names[a] << " and " << names[b];
        }
}

namespace
{
// What an archive read gives: per entry its name, sizes and flags, and the inflated bytes (or
// that inflating failed).
struct ArchiveReading
{
    // One line per entry, in archive order, as built by `describe`.
    std::vector<juce::String> lines;

    bool operator== (const ArchiveReading& other) const { return lines == other.lines; }
};

// Prints each line indented on its own line, so a failed comparison shows both readings entry by
// entry.
std::ostream& operator<< (std::ostream& out, const ArchiveReading& reading)
{
    for (const auto& line : reading.lines)
        out << "\n  " << line;
    return out;
}

// One line gives the quoted name, uncompressed size and external attributes, plus " link" for a
// symbolic link. It then gives either the inflated byte count with a hex `std::hash` of those
// bytes, or " not inflated". The hash compares contents within one run without printing them.
juce::String describe (const juce::ZipFile::ZipEntry& entry, bool inflated, const juce::MemoryBlock& data)
{
    return entry.filename.quoted() + " " + juce::String (entry.uncompressedSize) + " "
           + juce::String ((int64_t) entry.externalFileAttributes) + (entry.isSymbolicLink ? " link" : "")
           + (inflated ? " -> " + juce::String (data.getSize()) + " bytes, hash "
                             + juce::String::toHexString ((juce::int64) std::hash<std::string_view> {}(
                                 std::string_view (static_cast<const char*> (data.getData()), data.getSize())))
                       : juce::String (" not inflated"));
}

// The framework's zip reader over the bytes through the last end record, each entry inflated
// through its stream up to one byte past the cap: the reading the archive keeps to.
ArchiveReading readWithTheFrameworksReader (const juce::MemoryBlock& bytes)
{
    const auto* data = static_cast<const uint8_t*> (bytes.getData());
    size_t length = 0;
    // Searches back for the end-record signature "PK\5\6". The post-decrement makes the first
    // position checked size - 22, the last place a 22-byte record fits. The search gives up more
    // than 1 MiB from the end. For a 100-byte block the search starts at 78. Blocks under 22 bytes
    // are never scanned.
    for (size_t at = bytes.getSize() >= 22 ? bytes.getSize() - 21 : 0; at-- > 0 && bytes.getSize() - at <= 1024 * 1024;)
        if (data[at] == 0x50 && data[at + 1] == 0x4b && data[at + 2] == 0x05 && data[at + 3] == 0x06)
        {
            // The stream handed to `ZipFile` ends with the record found, so any bytes after it are
            // left out.
            length = at + 22;
            break;
        }

    ArchiveReading reading;
    // Without an end record the reading has no entries.
    if (length == 0)
        return reading;

    juce::MemoryInputStream stream (data, length, false);
    juce::ZipFile zip (stream);
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto& entry = *zip.getEntry (i);
        juce::MemoryBlock inflated;
        bool ok = false;
        // An entry claiming more than the cap is reported as not inflated, without being read.
        if (entry.uncompressedSize <= FactoryArchive::maxEntryBytes)
            if (std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (i)); in != nullptr)
            {
                juce::MemoryOutputStream out (inflated, false);
                // Copies at most one byte past the cap, so an entry that inflates to more than it
                // claims is caught by size without being read in full.
                out.writeFromInputStream (*in, FactoryArchive::maxEntryBytes + 1);
                out.flush();
                ok = (int64_t) inflated.getSize() <= FactoryArchive::maxEntryBytes;
            }
        reading.lines.push_back (describe (entry, ok, ok ? inflated : juce::MemoryBlock()));
    }
    return reading;
}

// Reads the same bytes through `FactoryArchive`; whether `open` succeeds shows only through the
// entry count.
ArchiveReading readWithTheArchive (const juce::MemoryBlock& bytes)
{
    FactoryArchive archive;
    archive.open (bytes.getData(), bytes.getSize());
    ArchiveReading reading;
    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        juce::MemoryBlock inflated;
        const bool ok = archive.inflate (i, inflated);
        // A failed inflate must leave the output block empty.
        EXPECT_TRUE (ok || inflated.isEmpty());
        reading.lines.push_back (describe (*archive.getEntry (i), ok, inflated));
    }
    // Indices one past the end and below zero give no entry.
    EXPECT_EQ (archive.getEntry (archive.getNumEntries()), nullptr);
    EXPECT_EQ (archive.getEntry (-1), nullptr);
    return reading;
}

// A small archive of every kind of entry: folders, a deflated preset, a picture's worth of
// random bytes (which deflate cannot shrink), a stored file and an empty one.
juce::MemoryBlock smallArchive()
{
    // A fixed seed gives the same noise, and so the same archive bytes, on every run.
    juce::Random random (68);
    juce::MemoryBlock noise (3000);
    random.fillBitsRandomly (noise.getData(), noise.getSize());
    juce::String text;
    // Forty repeated lines with values 0, 37, 74 and so on up to 1443, text that deflate shrinks
    // well.
    for (int i = 0; i < 40; ++i)
        text << "<key>Filter1Cutoff</key><real>" << (i * 37) << "</real>\n";

    juce::ZipFile::Builder builder;
    // A fixed timestamp keeps the written bytes the same on every run.
    const juce::Time time (2026, 0, 1, 0, 0);
    // Folder entries are empty and stored with compression level 0.
    builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock(), true), 0, "Presets/", time);
    builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock(), true), 0, "Presets/BANK A/", time);
    builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 9,
                      "Presets/BANK A/Bass sequence.pexset", time);
    builder.addEntry (new juce::MemoryInputStream (noise, true), 9, "Presets/BANK A/packImage.png", time);
    // Only the text's first 200 bytes are taken, stored at level 0.
    builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), 200, true), 0, "Presets/BANK A/packInfo.plist",
                      time);
    // An empty file at level 9, covering the zero-length case.
    builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock(), true), 9, "Presets/BANK A/Empty.pexset", time);
    juce::MemoryBlock block;
    {
        juce::MemoryOutputStream out (block, false);
        // The output stream closes at the end of this block, before `block` is returned.
        builder.writeToStream (out, nullptr);
    }
    return block;
}

// Writes `value` little-endian at `at`, so 0x12345678 becomes the bytes 78 56 34 12.
void put32 (juce::MemoryBlock& block, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        block[at + (size_t) i] = (char) ((value >> (8 * i)) & 0xff);
}

// Where the end record sits when it fills the block's last 22 bytes, as the cases below take it
// for the small archive.
size_t endRecordAt (const juce::MemoryBlock& block) { return block.getSize() - 22; }
} // namespace

// The archive reads its directory and inflates its entries itself, in place: every entry, name,
// size and inflated byte is what the framework's zip reader gives, over the shipped archive and
// over every way the bytes of a small one can be cut short or damaged.
TEST (FactoryArchiveReading, GivesWhatTheFrameworksZipReaderGives)
{
    const juce::MemoryBlock shipped (PexisBinaryData::Presets_zip, (size_t) PexisBinaryData::Presets_zipSize);
    const auto shippedReading = readWithTheArchive (shipped);
    // The shipped archive must give more than 100 entries, so the comparison covers a real
    // directory.
    EXPECT_GT (shippedReading.lines.size(), 100u);
    EXPECT_EQ (shippedReading, readWithTheFrameworksReader (shipped));

    const auto small = smallArchive();
    // Bytes 16 to 19 of the end record hold the central directory's offset.
    const auto directoryAt = (size_t) juce::ByteOrder::littleEndianInt (static_cast<const char*> (small.getData())
                                                                        + endRecordAt (small) + 16);
    std::vector<std::pair<juce::String, juce::MemoryBlock>> cases { { "whole", small } };

    auto withComment = small;
    // The appended comment holds an end-record signature of its own.
    withComment.append ("a comment PK\x05\x06 and more", 24);
    cases.emplace_back ("a comment after the record, with a signature in it", withComment);
    auto pastSignature = small;
    // The offset points four bytes into the first central header, just past its signature.
    put32 (pastSignature, endRecordAt (small) + 16, (uint32_t) directoryAt + 4);
    cases.emplace_back ("directory offset past the first header's signature", pastSignature);
    // Offsets at the start, inside and just past the first four bytes, at the block's end, and the
    // largest value.
    for (const uint32_t offset : { 0u, 3u, 4u, (uint32_t) small.getSize(), 0xffffffffu })
    {
        auto moved = small;
        put32 (moved, endRecordAt (small) + 16, offset);
        cases.emplace_back ("directory offset " + juce::String (offset), moved);
    }
    // Walks the central directory headers, stopping when a full 46-byte fixed header no longer
    // fits before the end record.
    for (size_t at = directoryAt; at + 46 <= endRecordAt (small);)
    {
        // Each header's claimed sizes and data offset, too large and too small.
        const auto* header = static_cast<const uint8_t*> (small.getData()) + at;
        // Offsets 20, 24 and 42 of a central header hold the compressed size, the uncompressed
        // size and the local header's offset.
        for (const size_t field : { 20u, 24u, 42u })
            for (const uint32_t value : { 0u, 1u, 31u, 33u, 5000u, 0x7fffffffu, 0xffffffffu })
            {
                auto lying = small;
                put32 (lying, at + field, value);
                cases.emplace_back ("header at " + juce::String (at) + ", field " + juce::String (field) + " = "
                                        + juce::String (value),
                                    lying);
            }
        // Each header is 46 bytes plus its name, extra-field and comment lengths, read as
        // little-endian 16-bit values at 28, 30 and 32.
        at += 46u + (size_t) (header[28] | header[29] << 8) + (size_t) (header[30] | header[31] << 8)
              + (size_t) (header[32] | header[33] << 8);
    }
    // Every truncation from empty up to one byte short of whole.
    for (size_t cut = 0; cut < small.getSize(); ++cut)
        cases.emplace_back ("cut to " + juce::String (cut), juce::MemoryBlock (small.getData(), cut));
    // Every byte in turn set to 0, 0xff and 0x55, giving three cases per byte.
    for (size_t at = 0; at < small.getSize(); ++at)
        for (const char value : { '\0', '\xff', '\x55' })
        {
            auto damaged = small;
            damaged[at] = value;
            cases.emplace_back ("byte " + juce::String (at) + " = " + juce::String ((int) (uint8_t) value), damaged);
        }

    // Both readers must describe each case identically; the case's name appears on failure.
    for (const auto& [name, bytes] : cases)
        EXPECT_EQ (readWithTheArchive (bytes), readWithTheFrameworksReader (bytes)) << name;
}
