#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <ostream>

/*  Where a preset's file is, made into a text only when something asks for one.

    A start lists every user preset file, ten thousand in a large library, and needs few of
    their paths: one to load a preset, to save over it, to read its categories in the
    background. So a listed file's path stays as the listing found it: its folder's path
    (shared by every file of the folder) and its file name, whose bytes belong to whoever made
    the preset and must outlive it (the listing's text, kept by the presets' Preset::Block).
    A path given as a text (a save, a test) is kept as that text. Either way it reads the same: as a
    text wherever one is expected, compared with a text, or empty for what has no file.
*/
class PresetPath
{
public:
    PresetPath() = default;
    PresetPath (const juce::String& fullPath) : folder (fullPath) {}
    PresetPath (const char* fullPath) : folder (juce::CharPointer_UTF8 (fullPath)) {}

    /** `folderWithSeparator` followed by the `bytes` bytes of UTF-8 at `fileName`. */
    PresetPath (const juce::String& folderWithSeparator, const char* fileName, uint32_t bytes) noexcept
        : folder (folderWithSeparator), fileName (fileName), fileNameBytes (bytes)
    {}

    juce::String toString() const;
    operator juce::String() const { return toString(); }

    bool isEmpty() const noexcept { return folder.isEmpty() && fileNameBytes == 0; }
    bool isNotEmpty() const noexcept { return ! isEmpty(); }

    /** Whether this is exactly that path; a listed file's path is compared without being made. */
    bool operator== (const juce::String& other) const;
    bool operator== (const char* other) const { return operator== (juce::String (juce::CharPointer_UTF8 (other))); }
    bool operator!= (const juce::String& other) const { return ! operator== (other); }

    /** The byte order of the two paths' texts, as strcmp gives it. */
    int compare (const PresetPath& other) const;

private:
    juce::String folder; // the whole path when there is no file name
    const char* fileName = nullptr;
    uint32_t fileNameBytes = 0;
};

inline bool operator== (const juce::String& text, const PresetPath& path) { return path == text; }
inline std::ostream& operator<< (std::ostream& stream, const PresetPath& path) { return stream << path.toString(); }
