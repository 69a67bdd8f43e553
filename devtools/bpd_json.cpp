// JSON dump of a compact description (bpdtool dump).
#include "devtools/bpd_json.h"

#include <cstdio>
#include <cstring>

#include "ppd/lookups.h"

namespace {

// Encodes a code point as UTF-8 in one to four bytes, chosen by its size; 0xE9 gives C3 A9. The
// shown callers never pass a surrogate.
void AppendCodePoint(uint32_t c, std::string* pOut)
{
    if (c < 0x80) {
        *pOut += char(c);
    } else if (c < 0x800) {
        *pOut += char(0xC0 | (c >> 6));
        *pOut += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *pOut += char(0xE0 | (c >> 12));
        *pOut += char(0x80 | ((c >> 6) & 0x3F));
        *pOut += char(0x80 | (c & 0x3F));
    } else {
        *pOut += char(0xF0 | (c >> 18));
        *pOut += char(0x80 | ((c >> 12) & 0x3F));
        *pOut += char(0x80 | ((c >> 6) & 0x3F));
        *pOut += char(0x80 | (c & 0x3F));
    }
}

// Escapes one character of a JSON string; c is a code point.
void AppendEscaped(uint32_t c, std::string* pOut)
{
    // The short escapes that JSON defines are handled first; every other character goes to the
    // checks below.
    switch (c) {
    case '"': *pOut += "\\\""; return;
    case '\\': *pOut += "\\\\"; return;
    case '\n': *pOut += "\\n"; return;
    case '\r': *pOut += "\\r"; return;
    case '\t': *pOut += "\\t"; return;
    case '\b': *pOut += "\\b"; return;
    case '\f': *pOut += "\\f"; return;
    default: break;
    }
    if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0xFF)) {
        char sz[12];
        snprintf(sz, sizeof sz, "\\u%04x", unsigned(c));
        *pOut += sz;
        return;
    }
    AppendCodePoint(c, pOut);
}

// Writes a member name and its colon; the caller adds the comma before each following member.
void Key(const char* pszKey, std::string* pOut)
{
    AppendJsonString8(pszKey, pOut);
    *pOut += ':';
}

void AppendUInt(uint64_t v, std::string* pOut)
{
    char sz[24];
    snprintf(sz, sizeof sz, "%llu", static_cast<unsigned long long>(v));
    *pOut += sz;
}

void AppendInt(int64_t v, std::string* pOut)
{
    char sz[24];
    snprintf(sz, sizeof sz, "%lld", static_cast<long long>(v));
    *pOut += sz;
}

// An unknown type yields nullptr, and the caller then writes the raw number instead of a name.
const char* UiTypeName(WORD wUiType)
{
    switch (wUiType) {
    case UITYPE_BOOLEAN: return "Boolean";
    case UITYPE_PICKONE: return "PickOne";
    case UITYPE_PICKMANY: return "PickMany";
    default: return nullptr;
    }
}

void AppendOption(const PrinterDescription* pDesc, const UiFeature* pFeature, const UiOption* pOption,
                  std::string* pOut)
{
    *pOut += '{';
    Key("keyword", pOut);
    AppendJsonString8(BpdStr(pDesc, pOption->pKeyword), pOut);
    *pOut += ',';
    Key("translation", pOut);
    AppendJsonString8(BpdStr(pDesc, pOption->pTranslation), pOut);
    *pOut += ',';
    Key("invocation", pOut);
    AppendJsonString8(BpdStr(pDesc, pOption->pInvocation), pOut);
    // The block was checked at load: an option carries cbOption bytes.
    if (pFeature->wPredefined == PREDEF_PAGESIZE && pFeature->cbOption >= sizeof(PageSizeOption)) {
        const PageSizeOption* pSize = reinterpret_cast<const PageSizeOption*>(pOption);
        *pOut += ',';
        Key("width", pOut);
        AppendJsonFixed(pSize->fxWidth, pOut);
        *pOut += ',';
        Key("height", pOut);
        AppendJsonFixed(pSize->fxHeight, pOut);
        *pOut += ',';
        Key("imageableArea", pOut);
        *pOut += '[';
        // The four imageable-area values are written in the order they are stored, each as an
        // exact decimal.
        for (int i = 0; i < 4; ++i) {
            if (i)
                *pOut += ',';
            AppendJsonFixed(pSize->imageableArea[i], pOut);
        }
        *pOut += ']';
    } else if (pFeature->wPredefined == PREDEF_RESOLUTION && pFeature->cbOption >= sizeof(ResolutionOption)) {
        const ResolutionOption* pRes = reinterpret_cast<const ResolutionOption*>(pOption);
        *pOut += ',';
        Key("jclResolution", pOut);
        AppendJsonString8(BpdStr(pDesc, pRes->pJclResolution), pOut);
        *pOut += ',';
        Key("setResolution", pOut);
        AppendJsonString8(BpdStr(pDesc, pRes->pSetResolution), pOut);
    } else if (pFeature->wPredefined == PREDEF_VMOPTION && pFeature->cbOption >= sizeof(VMOptionRec)) {
        *pOut += ',';
        Key("vm", pOut);
        AppendUInt(reinterpret_cast<const VMOptionRec*>(pOption)->dwVM, pOut);
    }
    *pOut += '}';
}

void AppendFeature(const PrinterDescription* pDesc, const UiFeature* pFeature, std::string* pOut)
{
    *pOut += '{';
    Key("keyword", pOut);
    AppendJsonString8(BpdStr(pDesc, pFeature->pKeyword), pOut);
    *pOut += ',';
    Key("translation", pOut);
    AppendJsonString8(BpdStr(pDesc, pFeature->pTranslation), pOut);
    *pOut += ',';
    Key("predefined", pOut);
    AppendUInt(pFeature->wPredefined, pOut);
    *pOut += ',';
    Key("uiType", pOut);
    if (const char* pszType = UiTypeName(pFeature->wUiType))
        AppendJsonString8(pszType, pOut);
    else
        AppendUInt(pFeature->wUiType, pOut);
    *pOut += ',';
    Key("installable", pOut);
    *pOut += pFeature->bInstallable ? "true" : "false";
    *pOut += ',';
    Key("default", pOut);
    AppendUInt(pFeature->uDefault, pOut);
    *pOut += ',';
    Key("options", pOut);
    *pOut += '[';
    bool bFirst = true;
    // Options form a list linked through pNext, and the loop ends when BpdOption returns null;
    // bFirst puts a comma before every option but the first.
    for (const UiOption* pOption = FeatureOptions(pDesc, pFeature); pOption;
         pOption = BpdOption(pDesc, pOption->pNext)) {
        if (!bFirst)
            *pOut += ',';
        bFirst = false;
        AppendOption(pDesc, pFeature, pOption, pOut);
    }
    *pOut += "]}";
}

// Returns the entries of a counted array block, which follow its head directly. A head whose
// cbEntry differs from sizeof(T) yields no entries, so such a block dumps as an empty array rather
// than being read with the wrong record size.
template <class T>
const T* ArrayEntries(const PrinterDescription* pDesc, BpdRef ref, WORD* pwCount)
{
    const BpdArrayHead* pHead = BpdAt<BpdArrayHead>(pDesc, ref);
    if (!pHead || pHead->cbEntry != sizeof(T)) {
        *pwCount = 0;
        return nullptr;
    }
    *pwCount = pHead->wCount;
    return reinterpret_cast<const T*>(pHead + 1);
}

}  // namespace

void AppendJsonString8(const char* psz, std::string* pOut)
{
    // A null pointer becomes the unquoted JSON literal null.
    if (!psz) {
        *pOut += "null";
        return;
    }
    *pOut += '"';
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(psz); *p; ++p)
        AppendEscaped(*p, pOut);
    *pOut += '"';
}

void AppendJsonString16(const char16_t* psz, std::string* pOut)
{
    if (!psz) {
        *pOut += "null";
        return;
    }
    *pOut += '"';
    for (; *psz; ++psz) {
        uint32_t c = *psz;
        // A high surrogate followed by a low one is combined: D83D DE00 gives 0x1F600. At the end
        // of the text psz[1] is the terminator, which fails the low-surrogate test.
        if (c >= 0xD800 && c <= 0xDBFF && psz[1] >= 0xDC00 && psz[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (psz[1] - 0xDC00);
            ++psz;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;  // a lone surrogate has no UTF-8 form
        }
        if (c >= 0x80 && c <= 0xFF)
            AppendCodePoint(c, pOut);  // real characters here, not bytes
        else
            AppendEscaped(c, pOut);
    }
    *pOut += '"';
}

void AppendJsonFixed(FixedPoint fx, std::string* pOut)
{
    // 24.8 fixed point has an exact decimal form with at most 8 fraction digits.
    int64_t v = fx;
    if (v < 0) {
        *pOut += '-';
        v = -v;
    }
    AppendUInt(uint64_t(v >> 8), pOut);
    // The fraction in 1/256 units times 390625 is its exact value in hundred-millionths, at most
    // 99609375, so eight digits always suffice. 0x80 gives 50000000, printed as ".5"; 1 gives
    // ".00390625".
    uint32_t frac = uint32_t(v & 0xFF) * 390625u;  // 1/256 = 0.00390625
    if (frac) {
        char sz[12];
        snprintf(sz, sizeof sz, ".%08u", frac);
        size_t n = strlen(sz);
        // Trimming stops at a nonzero digit, which a nonzero frac always has, so the dot is never
        // removed.
        while (sz[n - 1] == '0')
            sz[--n] = 0;
        *pOut += sz;
    }
}

// Members come in a fixed order: header fields, then features, constraints, order dependencies and
// fonts. The two counted arrays go through ArrayEntries, and the two lists follow pNext references
// until they yield null.
void AppendDescriptionJson(const PrinterDescription* pDesc, std::string* pOut)
{
    *pOut += '{';
    Key("file", pOut);
    // The file name is the only UTF-16 text; every other string is 8-bit.
    AppendJsonString16(BpdWStr(pDesc, pDesc->pFileName), pOut);
    *pOut += ',';
    Key("checksum", pOut);
    AppendUInt(pDesc->wChecksum, pOut);
    *pOut += ',';
    Key("nickname", pOut);
    AppendJsonString8(BpdStr(pDesc, pDesc->pNickName), pOut);
    *pOut += ',';
    Key("fileVersion", pOut);
    AppendJsonFixed(pDesc->fxFileVersion, pOut);
    *pOut += ',';
    Key("languageLevel", pOut);
    AppendUInt(pDesc->dwLanguageLevel, pOut);
    *pOut += ',';
    Key("colorDevice", pOut);
    *pOut += pDesc->bColorDevice ? "true" : "false";
    *pOut += ',';
    Key("freeVM", pOut);
    AppendUInt(pDesc->dwFreeVM, pOut);

    *pOut += ',';
    Key("features", pOut);
    *pOut += '[';
    bool bFirst = true;
    for (const UiFeature* pFeature = BpdFeature(pDesc, pDesc->pFeatures); pFeature;
         pFeature = BpdFeature(pDesc, pFeature->pNext)) {
        if (!bFirst)
            *pOut += ',';
        bFirst = false;
        AppendFeature(pDesc, pFeature, pOut);
    }
    *pOut += ']';

    // wCount is reused by both arrays; each ArrayEntries call sets it, and sets it to 0 when the
    // block is missing or has another entry size.
    WORD wCount = 0;
    *pOut += ',';
    Key("constraints", pOut);
    *pOut += '[';
    // Each constraint is written as an array of four numbers, a feature and an option for each
    // side, signed as stored.
    const ConstraintEntry* pConstraint = ArrayEntries<ConstraintEntry>(pDesc, pDesc->pConstraints, &wCount);
    for (WORD i = 0; i < wCount; ++i) {
        const ConstraintEntry& c = pConstraint[i];
        if (i)
            *pOut += ',';
        *pOut += '[';
        AppendInt(c.sFeature1, pOut);
        *pOut += ',';
        AppendInt(c.sOption1, pOut);
        *pOut += ',';
        AppendInt(c.sFeature2, pOut);
        *pOut += ',';
        AppendInt(c.sOption2, pOut);
        *pOut += ']';
    }
    *pOut += ']';

    *pOut += ',';
    Key("orderDependencies", pOut);
    *pOut += '[';
    // Order dependencies keep their signed feature and option numbers; the order value is
    // FixedPoint and is printed exactly.
    const OrderDependencyEntry* pOrder = ArrayEntries<OrderDependencyEntry>(pDesc, pDesc->pOrderDeps, &wCount);
    for (WORD i = 0; i < wCount; ++i) {
        const OrderDependencyEntry& o = pOrder[i];
        if (i)
            *pOut += ',';
        *pOut += '{';
        Key("feature", pOut);
        AppendInt(o.sFeature, pOut);
        *pOut += ',';
        Key("option", pOut);
        AppendInt(o.sOption, pOut);
        *pOut += ',';
        Key("order", pOut);
        AppendJsonFixed(o.fxOrder, pOut);
        *pOut += ',';
        Key("section", pOut);
        AppendUInt(o.wSection, pOut);
        *pOut += '}';
    }
    *pOut += ']';

    *pOut += ',';
    Key("fonts", pOut);
    *pOut += '[';
    bFirst = true;
    // Fonts are written by name only; the list is walked through pNext, like the features.
    for (const FontEntry* pFont = BpdAt<FontEntry>(pDesc, pDesc->pFonts); pFont;
         pFont = BpdAt<FontEntry>(pDesc, pFont->pNext)) {
        if (!bFirst)
            *pOut += ',';
        bFirst = false;
        AppendJsonString8(BpdStr(pDesc, pFont->pName), pOut);
    }
    *pOut += "]}";
}
