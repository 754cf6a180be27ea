/*
 * Checks the interface typeface: that the embedded light and bold faces carry the weights expected
 * and load, and that the drop-down look uses the same face at fixed heights. It also checks that
 * the composite interface face draws characters the light face lacks with the embedded fallback's
 * glyphs, while leaving the light face's own characters exactly as they were. Glyphs are compared
 * by drawing one character into a path and comparing the path's text form, so a duplicated outline
 * or an empty-box outline can be told apart. The last test reads the character maps of both
 * embedded faces and feeds truncated and randomly damaged data to the map reader.
 */
#include "PexisFontData.h"
#include "ui/LayoutMetrics.h"
#include "ui/UITypeface.h"
#include "ui/look/ComboBoxLookAndFeel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace
{
    // usWeightClass of a TrueType file's OS/2 table (300 light, 400 regular, 700 bold), or -1.
int weightClass (const char* data, int size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*> (data);
    // Reads a big-endian 16-bit value, or -1 when the two bytes run past the end; u32 joins two of
    // them and is guarded the same way.
    auto u16 = [&] (int at) { return at + 2 <= size ? (bytes[at] << 8) | bytes[at + 1] : -1; };
    auto u32 = [&] (int at)
    { return at + 4 <= size ? (int) (((unsigned) u16 (at) << 16) | (unsigned) u16 (at + 2)) : -1; };

    // The table count sits at offset 4, and the 16-byte table records follow the 12-byte header,
    // so with three tables they start at 12, 28 and 44. Data shorter than 6 bytes gives -1, and
    // the loop does not run.
    const int tables = u16 (4);
    for (int i = 0; i < tables; ++i)
    {
        const int record = 12 + 16 * i;
        if (record + 16 > size)
            return -1;
        if (std::string (reinterpret_cast<const char*> (bytes + record), 4) == "OS/2")
            return u16 (u32 (record + 8) + 4);
    }
    return -1;
}

juce::Typeface::Ptr makeTypeface (const char* data, int size)
{
    // Builds a face straight from the embedded bytes, separate from the interface face.
    return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
}
}

// The embedded light file declares weight 300 and the interface font resolves to that family. A
// sample string at height 20 has a width, so glyphs were loaded.
TEST (UiTypeface, TheInterfaceFontIsOswaldLight)
{
    EXPECT_EQ (weightClass (PexisFontData::OswaldLight_ttf, PexisFontData::OswaldLight_ttfSize), 300);

    const auto font = LayoutMetrics::detached().getUIFont();
    const auto typeface = font.getTypefacePtr();
    ASSERT_NE (typeface, nullptr);
    EXPECT_TRUE (typeface->getName().startsWith ("Oswald")) << typeface->getName();
    // The light face names itself by its style or within its family name, never as Regular alone.
    EXPECT_TRUE (typeface->getStyle().contains ("Light") || typeface->getName().contains ("Light"))
        << typeface->getName() << " / " << typeface->getStyle();

    auto sized = font;
    sized.setHeight (20.0f);
    EXPECT_GT (sized.getStringWidthFloat ("OSCILLATORS"), 0.0f);
}

TEST (UiTypeface, TheBoldFaceLoads)
{
    EXPECT_EQ (weightClass (PexisFontData::OswaldBold_ttf, PexisFontData::OswaldBold_ttfSize), 700);

    const auto typeface = makeTypeface (PexisFontData::OswaldBold_ttf, PexisFontData::OswaldBold_ttfSize);
    ASSERT_NE (typeface, nullptr);
    EXPECT_TRUE (typeface->getName().startsWith ("Oswald")) << typeface->getName();
    EXPECT_TRUE (typeface->getStyle().contains ("Bold")) << typeface->getStyle();

    juce::Font bold (typeface);
    bold.setHeight (20.0f);
    auto light = LayoutMetrics::detached().getUIFont();
    light.setHeight (20.0f);
    EXPECT_GT (bold.getStringWidthFloat ("OSCILLATORS"), 0.0f);
    // The same letters are wider in the bold face: two different faces were embedded.
    EXPECT_GT (bold.getStringWidthFloat ("OSCILLATORS"), light.getStringWidthFloat ("OSCILLATORS"));
}

TEST (UiTypeface, TheDropdownFontIsTheSameFaceAtFixedHeights)
{
    // Resets first so sizes written by earlier tests do not change what is read here; the shared
    // font is one object, returned at the same address on each call.
    LayoutMetrics::resetForTesting();
    auto& shared = getComboBoxTypefaceFont();
    EXPECT_EQ (shared.getTypefaceName(), LayoutMetrics::detached().getUIFont().getTypefaceName());
    EXPECT_EQ (&shared, &getComboBoxTypefaceFont());

    ComboBoxLookAndFeel look;
    juce::ComboBox box;
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 20.0f);
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 22.0f);
    look.largePopupFont = true;
    EXPECT_FLOAT_EQ (look.getPopupMenuFont().getHeight(), 46.0f);

    // The metrics do not reach these fonts.
    ASSERT_TRUE (LayoutMetrics::detached().writeDefaultSize (590.0f, 6, true));
    ASSERT_TRUE (LayoutMetrics::detached().writeCurrentHeight (295.0f));
    EXPECT_FLOAT_EQ (look.getComboBoxFont (box).getHeight(), 20.0f);
    // Resets again so the written size and height do not carry into later tests.
    LayoutMetrics::resetForTesting();
}

//==================================================================================================
// Scripts Oswald lacks: the interface face draws them with the embedded fallback's glyphs.
namespace
{
    // The outline one character draws in the font, as text (position and size included).
juce::String outlineOf (const juce::Font& font, juce::juce_wchar c)
{
    // Lays the character out at the origin and returns the path's text, so equal strings mean the
    // same outline at the same place and size.
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, juce::String::charToString (c), 0.0f, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path.toString();
}

juce::Font interfaceFontAt (float height)
{
    auto font = LayoutMetrics::detached().getUIFont();
    font.setHeight (height);
    return font;
}

    // A private-use character: neither face maps it, so it draws as the empty box.
constexpr juce::juce_wchar unmapped = 0xe000;
}

TEST (UiTypeface, GreekCyrillicAndChineseDrawAsGlyphsNotTheEmptyBox)
{
    const auto font = interfaceFontAt (40.0f);
    // The empty-box outline of the unmapped character is the reference that each sample character
    // must differ from.
    const auto box = outlineOf (font, unmapped);
    ASSERT_TRUE (box.isNotEmpty());

    // Capital Greek, lower-case Greek, Cyrillic, simplified and traditional Chinese, kana, CJK
    // punctuation and a full-width letter: each a glyph of its own.
    const auto sample =
        juce::String (juce::CharPointer_UTF8 ("\xce\x91\xce\x92\xce\x93\xce\x94\xce\xa3\xce\xa9\xce\xbb\xcf\x89"
                                              "\xd0\x96\xd0\xaf\xd0\xa9"
                                              "\xe9\x92\xa2\xe7\x90\xb4\xe9\x9f\xb3\xe8\x89\xb2\xe9\x8b\xbc\xe9\x9f\xbf"
                                              "\xe3\x81\x82\xe3\x82\xa2\xe3\x80\x82\xef\xbc\xa1"));
    std::set<juce::String> outlines;
    // Steps by character rather than by byte, so each multi-byte UTF-8 character is checked once
    // and the count matches sample.length().
    for (auto p = sample.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto outline = outlineOf (font, *p);
        SCOPED_TRACE (juce::String::toHexString ((int) *p).toStdString());
        EXPECT_NE (outline, box);
        EXPECT_TRUE (outline.isNotEmpty());
        outlines.insert (outline);
    }
    EXPECT_EQ (outlines.size(), (size_t) sample.length()) << "two characters drew the same outline";

    // A Chinese name takes room in proportion to its characters, as a Latin one does.
    EXPECT_GT (font.getStringWidthFloat (juce::String (juce::CharPointer_UTF8 ("\xe9\x92\xa2\xe7\x90\xb4"))),
               0.8f * font.getStringWidthFloat ("HH"));
}

// At three heights, one of them fractional, the interface face must match the light face alone in
// ascent, string width and each character's outline. This shows the fallback leaves the characters
// the light face maps untouched.
TEST (UiTypeface, LatinAndCyrillicDrawExactlyAsOswaldAlone)
{
    auto oswald = juce::Font (makeTypeface (PexisFontData::OswaldLight_ttf, PexisFontData::OswaldLight_ttfSize));
    for (const float height : { 11.0f, 22.8f, 40.0f })
    {
        oswald.setHeight (height);
        const auto font = interfaceFontAt (height);
        EXPECT_FLOAT_EQ (font.getAscent(), oswald.getAscent());
        const auto text = juce::String (juce::CharPointer_UTF8 ("OSCILLATORS 1/2 \xc3\x9c"
                                                                "BER \xd0\x96\xd0\x98\xd0\x97\xd0\x9d\xd0\xac 90%"));
        EXPECT_FLOAT_EQ (font.getStringWidthFloat (text), oswald.getStringWidthFloat (text)) << height;
        for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
            EXPECT_EQ (outlineOf (font, *p), outlineOf (oswald, *p))
                << juce::String::charToString (*p) << " at " << height;
    }
}

// At height 100 the fallback's capital sigma must be within 3% of the light face's H in height and
// within 1 unit of it at the bottom, so the two share a cap height and a baseline.
TEST (UiTypeface, TheFallbacksCapitalsStandAsTallAsOswalds)
{
    const auto font = interfaceFontAt (100.0f);
    juce::Path oswaldH, greekSigma;
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, "H", 0.0f, 0.0f);
    glyphs.createPath (oswaldH);
    glyphs.clear();
    glyphs.addLineOfText (font, juce::String::charToString (0x3a3), 0.0f, 0.0f); // capital sigma
    glyphs.createPath (greekSigma);

    EXPECT_NEAR (greekSigma.getBounds().getHeight(), oswaldH.getBounds().getHeight(),
                 0.03f * oswaldH.getBounds().getHeight());
    EXPECT_NEAR (greekSigma.getBounds().getBottom(), oswaldH.getBounds().getBottom(), 1.0f) << "one baseline";
}

TEST (UiTypeface, TheCharacterMapsOfTheEmbeddedFacesAndOfDamagedData)
{
    // The binary_search below relies on the returned code points being sorted.
    const auto oswald = CompositeTypeface::mappedCharacters (PexisFontData::OswaldLight_ttf,
                                                             (size_t) PexisFontData::OswaldLight_ttfSize);
    const auto fallback = CompositeTypeface::mappedCharacters (PexisFontData::WqyMicroHeiSubset_ttf,
                                                               (size_t) PexisFontData::WqyMicroHeiSubset_ttfSize);
    auto has = [] (const std::vector<juce::juce_wchar>& map, juce::juce_wchar c)
    { return std::binary_search (map.begin(), map.end(), c); };

    EXPECT_GT (oswald.size(), 800u);
    for (const juce::juce_wchar c :
         { (juce::juce_wchar) 'A', (juce::juce_wchar) 'z', (juce::juce_wchar) 0xdc, (juce::juce_wchar) 0x416 })
        EXPECT_TRUE (has (oswald, c)) << c;
    // The light face lacks 0x3a3 and 0x94a2, which the fallback maps; the fallback also maps 'H',
    // which the light face has too.
    EXPECT_FALSE (has (oswald, 0x3a3));
    EXPECT_FALSE (has (oswald, 0x94a2));

    EXPECT_GT (fallback.size(), 10000u);
    for (const juce::juce_wchar c :
         { (juce::juce_wchar) 0x3a3, (juce::juce_wchar) 0x3c9, (juce::juce_wchar) 0x94a2, (juce::juce_wchar) 0x9262,
           (juce::juce_wchar) 0x3042, (juce::juce_wchar) 0xff21, (juce::juce_wchar) 'H' })
        EXPECT_TRUE (has (fallback, c)) << c;

    auto* interfaceFace = dynamic_cast<CompositeTypeface*> (getInterfaceTypeface().get());
    ASSERT_NE (interfaceFace, nullptr);
    // Only characters the light face lacks and the fallback has go to the fallback. 'H' and 0x416
    // stay with the light face, and 0xe000, which is in neither map, is not sent to the fallback.
    EXPECT_FALSE (interfaceFace->drawsWithFallback ('H'));
    EXPECT_FALSE (interfaceFace->drawsWithFallback (0x416));
    EXPECT_TRUE (interfaceFace->drawsWithFallback (0x3a3));
    EXPECT_TRUE (interfaceFace->drawsWithFallback (0x94a2));
    EXPECT_FALSE (interfaceFace->drawsWithFallback (unmapped));

    // Cut short anywhere, or with its bytes flipped, a face's data gives a shorter map or none,
    // never a read past its end (the sanitizer build checks that).
    const auto* data = PexisFontData::OswaldLight_ttf;
    const auto size = (size_t) PexisFontData::OswaldLight_ttfSize;
    // The cuts run from nothing, through the 12-byte header, to one byte short; each must give a
    // map no larger than the one from the whole data.
    for (size_t cut : { (size_t) 0, (size_t) 3, (size_t) 12, (size_t) 200, (size_t) 1000, size / 4, size / 2, size - 1 })
        EXPECT_LE (CompositeTypeface::mappedCharacters (data, cut).size(), oswald.size()) << cut;

    juce::MemoryBlock damaged (data, size);
    // The fixed seed repeats the same damage on every run. The 64 random bytes per round
    // accumulate over 40 rounds because the block is never restored, and the result is discarded,
    // since the call only has to return.
    juce::Random random (73);
    for (int round = 0; round < 40; ++round)
    {
        for (int k = 0; k < 64; ++k)
            static_cast<char*> (damaged.getData())[random.nextInt ((int) size)] = (char) random.nextInt (256);
        (void) CompositeTypeface::mappedCharacters (damaged.getData(), damaged.getSize());
    }
    EXPECT_TRUE (CompositeTypeface::mappedCharacters (nullptr, 100).empty());
}
