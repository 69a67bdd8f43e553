// Resident fonts of the printer family: font numbers 1-80, in families of
// regular, bold, italic and bold italic where the family has all four.
#include <cstring>
#include <string>

#include "ppd/working.h"

namespace {

// A name's position fixes its number: the entry at index i is font number i + 1, for both
// ResidentFontNumber and ResidentFontName.
constexpr const char* g_apszResidentFonts[RESIDENT_FONT_COUNT] = {
    "Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique",
    "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Helvetica-Narrow", "Helvetica-Narrow-Bold", "Helvetica-Narrow-Oblique", "Helvetica-Narrow-BoldOblique",
    "Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic",
    "AvantGarde-Book", "AvantGarde-Demi", "AvantGarde-BookOblique", "AvantGarde-DemiOblique",
    "Bookman-Light", "Bookman-Demi", "Bookman-LightItalic", "Bookman-DemiItalic",
    "NewCenturySchlbk-Roman", "NewCenturySchlbk-Bold", "NewCenturySchlbk-Italic", "NewCenturySchlbk-BoldItalic",
    "Palatino-Roman", "Palatino-Bold", "Palatino-Italic", "Palatino-BoldItalic",
    "Symbol", "ZapfChancery-MediumItalic", "ZapfDingbats",
    "Helvetica-Condensed", "Helvetica-Condensed-Bold", "Helvetica-Condensed-Oblique", "Helvetica-Condensed-BoldObl",
    "ArialMT", "Arial-BoldMT", "Arial-ItalicMT", "Arial-BoldItalicMT",
    "TimesNewRomanPSMT", "TimesNewRomanPS-BoldMT", "TimesNewRomanPS-ItalicMT", "TimesNewRomanPS-BoldItalicMT",
    "LetterGothic", "LetterGothic-Bold", "LetterGothic-Slanted", "LetterGothic-BoldSlanted",
    "Univers-Medium", "Univers-Bold", "Univers-MediumItalic", "Univers-BoldItalic",
    "Optima", "Optima-Bold", "Optima-Italic", "Optima-BoldItalic",
    "GillSans", "GillSans-Bold", "GillSans-Italic", "GillSans-BoldItalic",
    "Goudy", "Goudy-Bold", "Goudy-Italic", "Goudy-BoldItalic",
    "Univers-Condensed", "Univers-CondensedBold", "Univers-CondensedOblique", "Univers-CondensedBoldOblique",
    "AntiqueOlive-Roman", "AntiqueOlive-Bold", "AntiqueOlive-Italic",
    "AlbertusMT", "AlbertusMT-Italic", "AlbertusMT-Light",
    "Marigold", "Coronet-Regular", "CooperBlack",
};

// Names are found by hash (description files list dozens of fonts): an open
// table of 256 slots holding font numbers, 0 for an empty slot.
struct FontIndex {
    // aHash[i] caches the hash of font number i + 1, so a lookup rarely needs a string comparison.
    // Each aSlot entry holds a font number.
    DWORD aHash[RESIDENT_FONT_COUNT];
    BYTE aSlot[256];
};

// XORs the low three bytes of the hash into one slot index. For example, hash 0x00010203 gives
// 0x03 ^ 0x02 ^ 0x01 = 0, which is slot 0.
constexpr DWORD FirstSlot(DWORD dwHash)
{
    return (dwHash ^ (dwHash >> 8) ^ (dwHash >> 16)) & 255;
}

// Runs at compile time. A collision moves on to the next slot, wrapping from 255 to 0 (linear
// probing). The loop ends as long as there are fewer fonts than the 256 slots.
constexpr FontIndex MakeFontIndex()
{
    FontIndex x{};
    for (int i = 0; i < RESIDENT_FONT_COUNT; ++i) {
        x.aHash[i] = KeywordHash(g_apszResidentFonts[i], std::char_traits<char>::length(g_apszResidentFonts[i]));
        DWORD iSlot = FirstSlot(x.aHash[i]);
        while (x.aSlot[iSlot])
            iSlot = (iSlot + 1) & 255;
        // The slot stores i + 1 so that 0 stays free to mark an empty slot, which is where a
        // lookup stops.
        x.aSlot[iSlot] = BYTE(i + 1);
    }
    return x;
}

constexpr FontIndex g_fontIndex = MakeFontIndex();

}  // namespace

// Probes from the same first slot and in the same order as MakeFontIndex. An empty slot means the
// name is not resident, and 0 is returned. The hash is compared before strcmp, so colliding names
// usually cost no string comparison. pszName must not be null, because strlen is called on it.
WORD ResidentFontNumber(const char* pszName)
{
    DWORD dwHash = KeywordHash(pszName, strlen(pszName));
    for (DWORD iSlot = FirstSlot(dwHash);; iSlot = (iSlot + 1) & 255) {
        BYTE bNumber = g_fontIndex.aSlot[iSlot];
        if (!bNumber)
            return 0;
        if (g_fontIndex.aHash[bNumber - 1] == dwHash && strcmp(g_apszResidentFonts[bNumber - 1], pszName) == 0)
            return bNumber;
    }
}

// Does the reverse of ResidentFontNumber. A number of 0 or one past the table gives null.
const char* ResidentFontName(WORD wNumber)
{
    return wNumber >= 1 && wNumber <= RESIDENT_FONT_COUNT ? g_apszResidentFonts[wNumber - 1] : nullptr;
}
