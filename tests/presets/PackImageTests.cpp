/*
 * Checks PackImage::decode against the framework's own PNG reader, which must agree within one
 * step of rounding. It is run on small generated pictures in both pixel formats and on every pack
 * picture in the archive built into the plug-in. A second test feeds it broken, foreign and
 * oversized inputs, and each must give an invalid image and exactly one log line of fixed wording.
 * A picture exactly maxSide wide must still decode. The helpers encode PNGs in memory, rewrite the
 * header width with a matching CRC, and capture log output for the length of one case.
 */
#include "editor/browser/PackImage.h"

#include "PexisBinaryData.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <zlib.h>

namespace
{
// Encodes to PNG in memory; the stream is flushed before returning so every written byte is in the
// block.
juce::MemoryBlock pngOf (const juce::Image& image)
{
    juce::MemoryBlock block;
    juce::MemoryOutputStream out (block, false);
    juce::PNGImageFormat().writeImageToStream (image, out);
    out.flush();
    return block;
}

juce::MemoryBlock orangeDotPng (juce::Image::PixelFormat format)
{
    // A cleared 5 by 3 picture with two pixels of different colours. A decoder that shifts rows or
    // columns, or loses alpha, then shows up in the comparison.
    juce::Image image (format, 5, 3, true);
    image.setPixelAt (1, 1, juce::Colours::orange);
    image.setPixelAt (3, 2, juce::Colour (0x80'20'60'c0));
    return pngOf (image);
}

/** The picture's bytes with its IHDR's width (bytes 16..19) set and the chunk's CRC made right
    again, so only the size can refuse it. */
juce::MemoryBlock withWidth (juce::MemoryBlock png, uint32_t width)
{
    // PNG layout: an 8-byte signature, then the IHDR length at bytes 8..11 and its type at 12..15.
    // Its 13 data bytes sit at 16..28 and its CRC at 29..32. The width is big-endian, so 1,000,000
    // (0x000F4240) is written as 00 0F 42 40.
    auto* bytes = static_cast<uint8_t*> (png.getData());
    for (int i = 0; i < 4; ++i)
        bytes[16 + i] = (uint8_t) (width >> (24 - 8 * i));
    // The CRC covers the chunk type and data but not the length field, hence 17 bytes starting at
    // offset 12.
    const auto crc = crc32 (0, bytes + 12, 4 + 13); // chunk type and data
    for (int i = 0; i < 4; ++i)
        bytes[29 + i] = (uint8_t) (crc >> (24 - 8 * i));
    return png;
}

struct LogCapture : juce::Logger
{
    // Installs itself as the current logger for its lifetime and removes itself on destruction, so
    // each case's lines land in a fresh capture.
    LogCapture() { juce::Logger::setCurrentLogger (this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

/** Every pixel as the framework's own reader gives it, one step of rounding apart at most. */
void expectSamePixels (const juce::Image& decoded, const juce::Image& reference, const juce::String& what)
{
    // A failed ASSERT here returns only from this helper, and the calling test carries on with the
    // next picture.
    ASSERT_TRUE (decoded.isValid()) << what;
    ASSERT_EQ (decoded.getBounds(), reference.getBounds()) << what;
    for (int y = 0; y < reference.getHeight(); ++y)
        for (int x = 0; x < reference.getWidth(); ++x)
        {
            const auto got = decoded.getPixelAt (x, y), want = reference.getPixelAt (x, y);
            const auto near = [] (juce::uint8 a, juce::uint8 b) { return std::abs ((int) a - (int) b) <= 1; };
            ASSERT_TRUE (near (got.getAlpha(), want.getAlpha()) && near (got.getRed(), want.getRed())
                         && near (got.getGreen(), want.getGreen()) && near (got.getBlue(), want.getBlue()))
                << what << " at " << x << "," << y << ": " << got.toDisplayString (true) << " for "
                << want.toDisplayString (true);
        }
}
} // namespace

TEST (PackImage, ReadsPicturesAsTheFrameworkDoes)
{
    juce::ScopedJuceInitialiser_GUI framework;

    for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
    {
        const auto png = orangeDotPng (format);
        expectSamePixels (PackImage::decode (png.getData(), png.getSize(), "Z"),
                          juce::ImageFileFormat::loadFrom (png.getData(), png.getSize()),
                          format == juce::Image::RGB ? "opaque" : "with alpha");
    }

    // The factory packs' own pictures, from the archive the plug-in carries.
    juce::MemoryInputStream archiveBytes (PexisBinaryData::Presets_zip, (size_t) PexisBinaryData::Presets_zipSize,
                                          false);
    juce::ZipFile archive (archiveBytes);
    int pictures = 0;

    for (int i = 0; i < archive.getNumEntries(); ++i)
    {
        const auto name = archive.getEntry (i)->filename;
        if (! name.endsWith ("packImage.png"))
            continue;

        juce::MemoryBlock png;
        std::unique_ptr<juce::InputStream> (archive.createStreamForEntry (i))->readIntoMemoryBlock (png);
        const auto decoded = PackImage::decode (png.getData(), png.getSize(), name);
        expectSamePixels (decoded, juce::ImageFileFormat::loadFrom (png.getData(), png.getSize()), name);
        // Every shipped pack picture is 96 by 96, and the count below pins how many the archive
        // holds.
        EXPECT_EQ (decoded.getBounds(), juce::Rectangle<int> (96, 96)) << name;
        ++pictures;
    }

    EXPECT_EQ (pictures, 18);
}

TEST (PackImage, RefusesWhatItCannotReadWithALogLineAndNoCrash)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const auto good = orangeDotPng (juce::Image::RGB);

    juce::MemoryBlock badRowFilter; // found by the factory archive's fuzz target; valid up to its pixel rows
    ASSERT_TRUE (
        juce::File (PEXIS_TEST_DATA_DIR).getChildFile ("pack-images/bad-row-filter.png").loadFileAsData (badRowFilter));

    auto failsItsCrc = good;
    // Flips one bit 20 bytes from the end, ahead of the final 12-byte IEND chunk. The chunk before
    // it then no longer matches its stored CRC.
    static_cast<uint8_t*> (failsItsCrc.getData())[failsItsCrc.getSize() - 20] ^= 0x01;

    juce::MemoryBlock jpeg;
    {
        juce::MemoryOutputStream out (jpeg, false);
        juce::JPEGImageFormat().writeImageToStream (juce::Image (juce::Image::RGB, 4, 4, true), out);
    }

    const struct
    {
        const char* what;
        juce::MemoryBlock bytes;
    } cases[] = {
        { "bad row filter", badRowFilter },
        { "fails its CRC", failsItsCrc },
        { "cut off", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "only the signature", juce::MemoryBlock (good.getData(), 8) },
        { "empty", {} },
        { "a JPEG", jpeg },
        { "too wide", withWidth (good, PackImage::maxSide + 1) },
        { "a million pixels wide", withWidth (good, 1'000'000) },
        { "no width", withWidth (good, 0) },
    };

    // Each case must give an invalid image and exactly one log line naming the pack, with fixed
    // opening and closing wording. The cause between the parentheses may vary.
    for (const auto& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE (PackImage::decode (c.bytes.getData(), c.bytes.getSize(), "NIGHT CIRCUITS").isValid()) << c.what;
        ASSERT_EQ (log.lines.size(), 1) << c.what;
        EXPECT_TRUE (log.lines[0].startsWith ("The picture of pack \"NIGHT CIRCUITS\" could not be read ("))
            << log.lines[0];
        EXPECT_TRUE (log.lines[0].endsWith ("); the pack is shown without it.")) << log.lines[0];
    }

    // The boundary: a picture exactly maxSide wide decodes, while the maxSide + 1 case above is
    // refused.
    const auto widest = pngOf (juce::Image (juce::Image::RGB, (int) PackImage::maxSide, 2, true));
    EXPECT_EQ (PackImage::decode (widest.getData(), widest.getSize(), "Z").getWidth(), (int) PackImage::maxSide);
}
