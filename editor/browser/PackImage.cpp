#include "editor/browser/PackImage.h"

#include "presets/PresetDirectory.h"

#include <png.h>

#include <map>
#include <mutex>

namespace
{
juce::Image refuse (const juce::String& packName, const juce::String& why)
{
    juce::Logger::writeToLog ("The picture of pack \"" + packName + "\" could not be read (" + why
                              + "); the pack is shown without it.");
    return {};
}
} // namespace

juce::Image PackImage::decode (const void* data, size_t size, const juce::String& packName)
{
    constexpr size_t signatureSize = 8;

    if (data == nullptr || size < signatureSize
        || png_sig_cmp (static_cast<png_const_bytep> (data), 0, signatureSize) != 0)
        return refuse (packName, "not a PNG file");

    png_image png {};
    png.version = PNG_IMAGE_VERSION;

    // libpng's reader state, whichever way this ends (freeing it twice is allowed).
    const auto freed = juce::ScopeGuard { [&png] { png_image_free (&png); } };

    if (! png_image_begin_read_from_memory (&png, data, size))
        return refuse (packName, png.message);

    if (png.width == 0 || png.height == 0 || png.width > maxSide || png.height > maxSide)
        return refuse (packName, juce::String (png.width) + " by " + juce::String (png.height) + " pixels");

    const bool hasAlpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;

    // The framework's ARGB pixel in memory order: blue first on a little-endian machine.
#if JUCE_BIG_ENDIAN
    png.format = PNG_FORMAT_ARGB;
#else
    png.format = PNG_FORMAT_BGRA;
#endif

    juce::Image image (juce::Image::ARGB, (int) png.width, (int) png.height, false, juce::SoftwareImageType());

    {
        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

        // The row stride is counted in 8-bit components, so in bytes.
        if (! png_image_finish_read (&png, nullptr, pixels.data, pixels.lineStride, nullptr))
            return refuse (packName, png.message);

        // libpng hands out straight alpha; the framework draws premultiplied pixels.
        if (hasAlpha)
            for (int y = 0; y < pixels.height; ++y)
            {
                auto* row = reinterpret_cast<juce::PixelARGB*> (pixels.getLinePointer (y));

                for (int x = 0; x < pixels.width; ++x)
                    row[x].premultiply();
            }
    }

    return image;
}

juce::Image PackImage::shared (const juce::String& key, const std::function<juce::Image()>& decodeOnce)
{
    static std::mutex tableLock;

    // Made after a first picture, so the framework's leak counts of pictures outlive the table
    // (statics go in the reverse order of their making) and a debug build's exit counts none.
    static std::map<juce::String, juce::Image> table = []
    {
        const juce::Image countersMade (juce::Image::ARGB, 1, 1, false, juce::SoftwareImageType());
        return std::map<juce::String, juce::Image>();
    }();

    {
        const std::lock_guard<std::mutex> lock (tableLock);

        if (const auto found = table.find (key); found != table.end())
            return found->second;
    }

    // Two instances starting at once may both decode; the first one stored is what both keep,
    // so every instance shows the same pixels.
    auto decoded = decodeOnce();

    const std::lock_guard<std::mutex> lock (tableLock);
    return table.emplace (key, std::move (decoded)).first->second;
}

juce::Image PackImage::of (const PresetDirectory& directory)
{
    const auto& bytes = directory.picture;
    if (bytes.isEmpty())
        return {};

    const auto key = directory.pictureKey.isNotEmpty()
                         ? directory.pictureKey
                         : "bytes/" + juce::String::toHexString (bytes.getData(), (int) bytes.getSize(), 0);
    return shared (key, [&] { return decode (bytes.getData(), bytes.getSize(), directory.name); });
}
