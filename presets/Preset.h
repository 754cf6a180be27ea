#pragma once

#include "presets/FileStamp.h"
#include "presets/PresetDirectory.h"

#include <memory>
#include <string>
#include <vector>

/** Where a preset's parameter state comes from. */
enum PresetKind : int32_t
{
    userPresetKind = 1,    // the file at `path`
    defaultPresetKind = 2, // every parameter at its default
    factoryPresetKind = 3  // entry `archiveIndex` of the embedded factory archive
};

/*  One entry of the preset list.

    `memberships` names the directories the preset is listed under: always "ALL" first, then
    its parent's name (none for DEFAULT), then "FAVOURITES" while it is a favourite. They
    follow from the parent and the favourite mark, so they are worked out when asked, not
    kept: a start makes a preset for each of ten thousand user files.

    A preset is owned by the preset manager; its parent is a plain back-reference, and the
    destructor takes the preset out of the parent's list so presets can be deleted before
    their directories.

    Presets made together may share one allocation (`Preset::Block`); each is still deleted
    on its own, by `delete` or its unique_ptr, and the block goes with the last of them.
*/
class Preset : public PresetObject
{
public:
    /** Appends the new preset to the parent's list. `kind` is left for the maker to set. */
    Preset (const PresetPath& path, const juce::String& name, PresetDirectory& parent,
            const std::vector<juce::String>& categories);
    ~Preset() override;

    /** A preset of the factory archive, listed in its pack directory. */
    static std::unique_ptr<Preset> makeFactoryPreset (const juce::String& name, PresetDirectory& pack,
                                                      const std::vector<juce::String>& categories, int32_t archiveIndex);

    /** The DEFAULT preset: its parent is the ALL directory, yet no directory lists it. */
    static std::unique_ptr<Preset> makeDefaultPreset (PresetDirectory& allDirectory);

    /*  Room for many presets in one allocation. A start makes a preset for every user file,
        ten thousand of them in a large library, and by then the heap is cut up by the factory
        archive's documents, parsed and freed just before: one allocation each would cost more
        than making the presets. A block lives while this holder or any preset made in it does,
        and keeps `text` for them (the listing's file names, which their paths read).
    */
    class Block
    {
    public:
        explicit Block (size_t capacity, std::shared_ptr<const std::string> text = {});
        ~Block();

    private:
        friend class Preset;
        struct Storage;
        Storage* storage = nullptr;

        JUCE_DECLARE_NON_COPYABLE (Block)
    };

    /** On the heap, or in a block's next free place (on the heap when it is full). */
    static void* operator new (size_t bytes);
    static void* operator new (size_t bytes, Block& block);
    static void operator delete (void* memory) noexcept;
    static void operator delete (void* memory, Block& block) noexcept;

    void setFavourite (bool on);
    bool isMemberOf (const juce::String& directoryName) const;
    std::vector<juce::String> memberships() const;

    int32_t kind = userPresetKind;
    int32_t archiveIndex = -1;
    PresetDirectory* parent = nullptr;
    std::vector<juce::String> categories;

    /** A user preset file's stamp when its categories were last read or written (empty while
        they wait for the category scan): a rescan that finds the file changed since (another
        instance saved over it) has it read again. */
    FileStamp fileStamp;

    bool favourite = false;

    /** Whether `categories` came from the preset's document. A user preset is listed from its
        file name alone and gets its categories when the category scan reads the file. */
    bool categoriesRead = true;

private:
    struct Unlisted
    {};
    Preset (Unlisted, const juce::String& name, PresetDirectory& parent);
};

/** A preset of the user folder, listed under USER; the caller adds it to the manager's list. */
std::unique_ptr<Preset> makeUserPreset (const PresetPath& path, const juce::String& name, PresetDirectory& userDirectory,
                                        const std::vector<juce::String>& categories, Preset::Block* block = nullptr);

/** Strict order of the preset list: DEFAULT first, then names by code point; equal names
    put factory presets first, then go by path. */
bool comparePresets (const Preset* a, const Preset* b);
