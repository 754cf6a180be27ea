#!/usr/bin/python3
"""Makes resources/fonts/WqyMicroHeiSubset.ttf, the face the interface draws characters with that
Oswald lacks (Greek, the CJK ideographs, kana, CJK punctuation, full-width forms), from Debian's
fonts-wqy-microhei (scripts/setup.sh installs it) with python3-fonttools.

Only what Oswald lacks is kept, plus "H" (the interface scales the fallback's capitals to Oswald's
by it). Of the CJK Unified Ideographs only the everyday ones are kept: those of GB 2312 (simplified
Chinese), Big5 level 1 (traditional Chinese) and JIS X 0208 (Japanese), about 10,300 of the
font's 20,900; the Hangul syllables (11,172) are left out. Layout tables, hinting and glyph names
are dropped: the interface reads outlines and advances only. The source's time stamp is kept, so
the same package gives the same bytes. The result is about 2 MB, against 5 MB for the whole font.

    /usr/bin/python3 tools/fonts/make_fallback_font.py
"""

import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

SOURCE = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = os.path.join(HERE, "..", "..", "resources", "fonts")
PRIMARY = os.path.join(FONTS, "OswaldLight.ttf")
TARGET = os.path.join(FONTS, "WqyMicroHeiSubset.ttf")


def ideographs_of(codec, lead_bytes):
    """The CJK Unified Ideographs a double-byte codec decodes from these lead bytes."""
    found = set()
    for lead in lead_bytes:
        for trail in range(0x40, 0xFF):
            try:
                text = bytes([lead, trail]).decode(codec)
            except UnicodeDecodeError:
                continue
            if len(text) == 1 and 0x4E00 <= ord(text) <= 0x9FFF:
                found.add(ord(text))
    return found


def main():
    if not os.path.exists(SOURCE):
        sys.exit("missing " + SOURCE + ": apt-get install fonts-wqy-microhei")

    everyday = (ideographs_of("gb2312", range(0xB0, 0xF8))
                | ideographs_of("big5", range(0xA4, 0xC7))
                | ideographs_of("euc_jp", range(0xB0, 0xF5)))

    primary = set(TTFont(PRIMARY).getBestCmap())
    font = TTFont(SOURCE, fontNumber=0, recalcTimestamp=False)
    keep = {ord("H")}
    for code in font.getBestCmap():
        if code in primary:
            continue
        if 0x4E00 <= code <= 0x9FFF and code not in everyday:
            continue
        if 0xAC00 <= code <= 0xD7AF or 0xE000 <= code <= 0xF8FF or code > 0xFFFF:
            continue  # Hangul syllables, private use, beyond the basic plane
        keep.add(code)

    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.glyph_names = False
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    options.drop_tables += ["FFTM", "GSUB", "GPOS", "GDEF"]
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=keep)
    subsetter.subset(font)
    font.save(TARGET)
    print("%s: %d characters, %d bytes" % (TARGET, len(keep), os.path.getsize(TARGET)))


if __name__ == "__main__":
    main()
