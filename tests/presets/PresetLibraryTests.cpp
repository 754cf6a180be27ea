/*
 * Exercises the preset library's in-memory model without any files. It covers how PresetDirectory
 * names and orders itself, and how presets made by the factory helpers join their parent's list
 * and report memberships. It also checks how the favourite switch and destruction change those
 * links. Directories are declared before the presets that point at them, so they are still alive
 * when each preset unlinks itself at scope end. Ordering goes through std::sort with
 * compareDirectories and comparePresets, so both must be strict weak orderings.
 */
#include "presets/Preset.h"
#include "presets/PresetDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace
{
// Collects directory names in list order, so one vector comparison checks a whole ordering.
std::vector<juce::String> names (const std::vector<PresetDirectory*>& list)
{
    std::vector<juce::String> result;
    for (auto* directory : list)
        result.push_back (directory->name);
    return result;
}
} // namespace

TEST (PresetLibrary, FixedDirectoriesTakeTheirOwnNames)
{
    // The fixed kinds take their own name whatever is passed in. Only a pack keeps the given name,
    // and it gets an empty path.
    PresetDirectory all (allDirectoryKind, "ignored");
    PresetDirectory user (userDirectoryKind, "ignored");
    PresetDirectory favourites (favouritesDirectoryKind, "ignored");
    PresetDirectory pack (packDirectoryKind, "BANK A");

    EXPECT_EQ (all.name, "ALL");
    EXPECT_EQ (user.name, "USER");
    EXPECT_EQ (favourites.name, "FAVOURITES");
    EXPECT_EQ (pack.name, "BANK A");
    EXPECT_EQ (pack.objectType, PresetObject::directoryObject);
    EXPECT_EQ (pack.getKind(), packDirectoryKind);
    EXPECT_TRUE (pack.path.isEmpty());
}

TEST (PresetLibrary, DirectoryOrderIsKindThenMakerMarkThenName)
{
    PresetDirectory all (allDirectoryKind, {});
    PresetDirectory user (userDirectoryKind, {});
    PresetDirectory favourites (favouritesDirectoryKind, {});
    PresetDirectory packNamedUser (packDirectoryKind, "USER");
    PresetDirectory aardvark (packDirectoryKind, "AARDVARK");
    PresetDirectory zebraMaker (packDirectoryKind, "ZEBRA");
    PresetDirectory bankAMaker (packDirectoryKind, "BANK A");
    PresetDirectory lowerCase (packDirectoryKind, "bank");
    zebraMaker.packInfo.isVornakPack = true;
    bankAMaker.packInfo.isVornakPack = true;

    // A scrambled start, so the result depends on the comparator and not on insertion order.
    std::vector<PresetDirectory*> list { &lowerCase, &packNamedUser, &zebraMaker, &favourites,
                                         &aardvark,  &user,          &bankAMaker, &all };
    std::sort (list.begin(), list.end(), compareDirectories);

    // A pack folder called USER still sorts among the packs; maker packs lead whatever their
    // names; lower case sorts after upper case by code point.
    EXPECT_EQ (names (list), (std::vector<juce::String> { "ALL", "USER", "FAVOURITES", "BANK A", "ZEBRA", "AARDVARK",
                                                          "USER", "bank" }));
    // Names alone cannot tell the two USER entries apart; this confirms the fixed directory, not
    // the pack, is second.
    EXPECT_EQ (list[1], &user);
}

TEST (PresetLibrary, PresetOrderPutsDefaultFirstThenCodePointOrder)
{
    PresetDirectory all (allDirectoryKind, {});
    PresetDirectory pack (packDirectoryKind, "P");

    auto defaultPreset = Preset::makeDefaultPreset (all);
    // Code-point order: '1' (0x31) precedes 'A' (0x41), and in "A B" against "AB" the space (0x20)
    // precedes 'B'. That gives 1 SHOT, A B, AB, BASS after DEFAULT.
    auto digits = Preset::makeFactoryPreset ("1 SHOT", pack, {}, 0);
    auto spaced = Preset::makeFactoryPreset ("A B", pack, {}, 1);
    auto joined = Preset::makeFactoryPreset ("AB", pack, {}, 2);
    auto early = Preset::makeFactoryPreset ("BASS", pack, {}, 3);

    std::vector<Preset*> list { early.get(), joined.get(), defaultPreset.get(), spaced.get(), digits.get() };
    std::sort (list.begin(), list.end(), comparePresets);

    // The size is asserted first so the indexed reads below cannot run past the end.
    ASSERT_EQ (list.size(), 5u);
    EXPECT_EQ (list[0], defaultPreset.get()); // even against "1 SHOT", which sorts below "DEFAULT"
    EXPECT_EQ (list[1], digits.get());
    EXPECT_EQ (list[2], spaced.get()); // a space sorts before any letter
    EXPECT_EQ (list[3], joined.get());
    EXPECT_EQ (list[4], early.get());
}

TEST (PresetLibrary, KindsSetMembershipsParentsAndListing)
{
    PresetDirectory all (allDirectoryKind, {});
    PresetDirectory user (userDirectoryKind, {});
    PresetDirectory pack (packDirectoryKind, "BANK A");

    // The last argument becomes archiveIndex. A user preset has -1 there and carries its file path
    // instead.
    auto factory = Preset::makeFactoryPreset ("BASS SEQUENCE", pack, { "bass", "sequence" }, 7);
    auto own = makeUserPreset ("/tmp/Mine.pexset", "MINE", user, { "lead" });
    auto defaultPreset = Preset::makeDefaultPreset (all);

    EXPECT_EQ (factory->kind, factoryPresetKind);
    EXPECT_EQ (factory->archiveIndex, 7);
    EXPECT_TRUE (factory->path.isEmpty());
    EXPECT_EQ (factory->memberships(), (std::vector<juce::String> { "ALL", "BANK A" }));
    EXPECT_EQ (factory->categories, (std::vector<juce::String> { "bass", "sequence" }));
    EXPECT_EQ (factory->parent, &pack);

    EXPECT_EQ (own->kind, userPresetKind);
    EXPECT_EQ (own->archiveIndex, -1);
    EXPECT_EQ (own->path, "/tmp/Mine.pexset");
    EXPECT_EQ (own->memberships(), (std::vector<juce::String> { "ALL", "USER" }));

    EXPECT_EQ (defaultPreset->name, "DEFAULT");
    EXPECT_EQ (defaultPreset->kind, defaultPresetKind);
    EXPECT_EQ (defaultPreset->parent, &all);
    EXPECT_EQ (defaultPreset->memberships(), (std::vector<juce::String> { "ALL" }));
    EXPECT_TRUE (all.presets.empty()); // DEFAULT belongs to ALL but no directory lists it

    // Making a preset with a parent appends it to that directory's presets list, in creation
    // order.
    EXPECT_EQ (pack.presets, (std::vector<Preset*> { factory.get() }));
    EXPECT_EQ (user.presets, (std::vector<Preset*> { own.get() }));
}

TEST (PresetLibrary, DeletingAPresetUnlinksItFromItsParentOnly)
{
    PresetDirectory user (userDirectoryKind, {});
    PresetDirectory pack (packDirectoryKind, "P");

    auto first = makeUserPreset ("/a.pexset", "A", user, {});
    auto second = makeUserPreset ("/b.pexset", "B", user, {});
    auto third = makeUserPreset ("/c.pexset", "C", user, {});
    auto factory = Preset::makeFactoryPreset ("F", pack, {}, 0);

    // Destroying a preset removes it from its parent's list, leaves the others in order and leaves
    // other directories untouched.
    second.reset();

    EXPECT_EQ (user.presets, (std::vector<Preset*> { first.get(), third.get() }));
    EXPECT_EQ (pack.presets, (std::vector<Preset*> { factory.get() }));
}

TEST (PresetLibrary, FavouriteSwitchRestoresEarlierMemberships)
{
    PresetDirectory pack (packDirectoryKind, "P");
    auto preset = Preset::makeFactoryPreset ("X", pack, {}, 0);
    const auto before = preset->memberships();

    preset->setFavourite (false); // not a favourite: nothing to remove
    EXPECT_EQ (preset->memberships(), before);
    EXPECT_FALSE (preset->favourite);

    preset->setFavourite (true);
    preset->setFavourite (true); // a second "on" does not list it twice
    EXPECT_TRUE (preset->favourite);
    // Favourites is appended after the existing memberships. Switching it off removes only that
    // entry, restoring the earlier list exactly.
    EXPECT_EQ (preset->memberships(), (std::vector<juce::String> { "ALL", "P", "FAVOURITES" }));

    preset->setFavourite (false);
    EXPECT_FALSE (preset->favourite);
    EXPECT_EQ (preset->memberships(), before);
}
