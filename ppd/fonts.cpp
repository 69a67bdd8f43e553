// Resident fonts of the printer family: font numbers 1-80, in families of
// regular, bold, italic and bold italic where the family has all four.
#include <cstring>

#include "ppd/working.h"

namespace {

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

// Names are compared by hash first: description files list dozens of fonts.
struct FontHashes {
    DWORD a[RESIDENT_FONT_COUNT];
};

constexpr FontHashes MakeFontHashes()
{
    FontHashes h{};
    for (int i = 0; i < RESIDENT_FONT_COUNT; ++i) {
        DWORD dw = 0;
        for (const char* p = g_apszResidentFonts[i]; *p; ++p)
            dw = (dw << 1) ^ BYTE(*p);
        h.a[i] = dw;
    }
    return h;
}

constexpr FontHashes g_fontHashes = MakeFontHashes();

}  // namespace

WORD ResidentFontNumber(const char* pszName)
{
    DWORD dwHash = KeywordHash(pszName, strlen(pszName));
    for (WORD i = 0; i < RESIDENT_FONT_COUNT; ++i)
        if (g_fontHashes.a[i] == dwHash && strcmp(g_apszResidentFonts[i], pszName) == 0)
            return WORD(i + 1);
    return 0;
}

const char* ResidentFontName(WORD wNumber)
{
    return wNumber >= 1 && wNumber <= RESIDENT_FONT_COUNT ? g_apszResidentFonts[wNumber - 1] : nullptr;
}
