#include "PexisFontData.h"
#include "ui/LayoutMetrics.h"
#include "ui/look/ComboBoxLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
    // usWeightClass of a TrueType file's OS/2 table (300 light, 400 regular, 700 bold), or -1.
    int weightClass (const char* data, int size)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (data);
        auto u16 = [&] (int at) { return at + 2 <= size ? (bytes[at] << 8) | bytes[at + 1] : -1; };
        auto u32 = [&] (int at) { return at + 4 <= size ? (int) (((unsigned) u16 (at) << 16) | (unsigned) u16 (at + 2)) : -1; };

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
        return juce::Typeface::createSystemTypefaceFor (data, (size_t) size);
    }
}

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
    LayoutMetrics::resetForTesting();
}
