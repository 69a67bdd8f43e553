// Reader versus libcups on one description file (see ppd_compare.h).
#include "devtools/ppd_compare.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The PPD functions of libcups are deprecated in favour of IPP queries; they
// are still the reference parser for description files.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include "devtools/ppd_scan.h"
#include "devtools/tool_args.h"
#include "ppd/lookups.h"

namespace {

// Indexed by CompareKind, so the order must follow the enum. The flag is true for the kinds that
// name a known cause and false for the three "other reason" kinds.
const CompareKindInfo g_aKinds[KIND_COUNT] = {
    {"reader refuses: field longer than 40 characters", true},
    {"libcups refuses the file", true},
    {"option made by a related statement alone", true},
    {"option statement outside OpenUI: libcups keeps it as an attribute", true},
    {"libcups adds the choice Custom for CustomPageSize", true},
    {"repeated option statement kept once", true},
    {"option statement skipped: translation over 255 characters", true},
    {"option statement skipped: value not quoted", true},
    {"default names no option: first option used", true},
    {"several default statements: first one wins", true},
    {"default statement skipped: quoted or trailing blanks", true},
    {"default option's statement was skipped", true},
    {"no default statement: first option (Resolution: its number or 300)", true},
    {"reader refuses the file (other reason)", false},
    {"option count differs (other reason)", false},
    {"default differs (other reason)", false},
};

// One statement as written in the file, for explaining differences.
struct RawStatement {
    // The keyword after '*', up to ':' or a blank.
    std::string main;
    // Empty when nothing but blanks lies between the main keyword and ':'.
    std::string option;
    // Counts every character between '/' and ':' or the line end, trailing blanks included.
    size_t cchTranslation;
    // When the value begins with '"', value stays empty and only this flag is set.
    bool bQuoted;
    std::string openUi;  // keyword of the OpenUI/JCLOpenUI group around it, without '*'
    std::string value;  // unquoted: up to the line end or '/', blanks kept
};

// The reader skips a statement whose translation is longer than this.
const size_t kTranslationCapacity = 255;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Walks the text line by line; each line starting with '*' but not '*%' becomes one statement, and
// other lines are skipped. For example, *PageSize A4/A4 Paper: "..." gives main PageSize, option
// A4, cchTranslation 8 and bQuoted true. A quoted value may span lines: scanning jumps past the
// closing quote, then skips the rest of that line.
std::vector<RawStatement> ScanStatements(const std::string& text)
{
    std::vector<RawStatement> out;
    std::string openUi;
    size_t i = 0, n = text.size();
    auto skipLine = [&]() {
        while (i < n && !IsLineEnd(text[i]))
            ++i;
        while (i < n && IsLineEnd(text[i]))
            ++i;
    };
    while (i < n) {
        if (text[i] != '*' || (i + 1 < n && text[i + 1] == '%')) {
            skipLine();
            continue;
        }
        ++i;
        RawStatement st = {};
        while (i < n && text[i] != ':' && text[i] != ' ' && text[i] != '\t' && !IsLineEnd(text[i]))
            st.main += text[i++];
        while (i < n && (text[i] == ' ' || text[i] == '\t'))
            ++i;
        // An option keyword is read only when something other than ':' or a line end follows the
        // main keyword and its blanks.
        if (i < n && text[i] != ':' && !IsLineEnd(text[i])) {
            while (i < n && text[i] != ':' && text[i] != '/' && text[i] != ' ' && text[i] != '\t' &&
                   !IsLineEnd(text[i]))
                st.option += text[i++];
            while (i < n && (text[i] == ' ' || text[i] == '\t'))
                ++i;
            if (i < n && text[i] == '/') {
                for (++i; i < n && text[i] != ':' && !IsLineEnd(text[i]); ++i)
                    ++st.cchTranslation;
            }
        }
        if (i < n && text[i] == ':') {
            for (++i; i < n && (text[i] == ' ' || text[i] == '\t'); ++i) {
            }
            if (i < n && text[i] == '"') {
                st.bQuoted = true;
                size_t close = text.find('"', i + 1);
                // An unmatched quote consumes the rest of the text, so no further statements are
                // found.
                i = close == std::string::npos ? n : close + 1;
            } else {
                // An unquoted value stops at '/' and keeps trailing blanks, which CompareDefault
                // checks for.
                while (i < n && !IsLineEnd(text[i]) && text[i] != '/')
                    st.value += text[i++];
            }
        }
        // OpenUI's option is written as *Keyword; the '*' is dropped so openUi compares equal to a
        // statement's main keyword. The OpenUI statement itself records its own group.
        if (st.main == "OpenUI" || st.main == "JCLOpenUI")
            openUi = st.option.substr(st.option.compare(0, 1, "*") == 0 ? 1 : 0);
        else if (st.main == "CloseUI" || st.main == "JCLCloseUI")
            openUi.clear();
        st.openUi = openUi;
        out.push_back(st);
        skipLine();
    }
    return out;
}

// Reads the whole file in binary. Only a failed open returns false; a read error just ends the
// loop with the text read so far.
bool ReadFile(const std::string& path, std::string* pText)
{
    FILE* pf = fopen(path.c_str(), "rb");
    if (!pf)
        return false;
    char buf[65536];
    size_t cb;
    while ((cb = fread(buf, 1, sizeof buf, pf)) > 0)
        pText->append(buf, cb);
    fclose(pf);
    return true;
}

// The number at the start of a text, the reader's way: optional '-', digits.
long LeadingNumber(const std::string& s, bool* pbOk)
{
    long v = 0;
    *pbOk = ParseLeadingInt(s.c_str(), &v) != FALSE;
    return v;
}

struct Side {
    bool bPresent = false;
    std::vector<std::string> options;
    std::string defaultKeyword;  // ours: the option at uDefault; cups: defchoice
    long lDefaultDpi = 0;        // ours: uDefault of Resolution
};

// Both arrays end in nullptr, which InList relies on.
struct FeatureSpec {
    const char* pszKeyword;
    WORD wPredefined;
    const char* apszRelated[6];  // statements that create options of the feature on their own
    const char* apszDefaults[3];  // statements that set the default, in the reader's table
};

const FeatureSpec g_aFeatures[] = {
    {"PageSize", PREDEF_PAGESIZE,
     {"PageRegion", "ImageableArea", "PaperDimension", "PageSizeL", "ImageableAreaL", nullptr},
     {"DefaultPageSize", nullptr, nullptr}},
    {"InputSlot", PREDEF_INPUTSLOT, {"RequiresPageRegion", nullptr}, {"DefaultInputSlot", nullptr, nullptr}},
    {"Resolution", PREDEF_RESOLUTION,
     {"JCLResolution", "SetResolution", "ResScreenAngle", "ResScreenFreq", nullptr},
     {"DefaultResolution", "DefaultJCLResolution", nullptr}},
};

bool InList(const char* const* ppsz, const std::string& s)
{
    for (; *ppsz; ++ppsz)
        if (s == *ppsz)
            return true;
    return false;
}

// When the reader has no such feature, the options stay empty and bPresent false, while
// lDefaultDpi still comes from GetDefaultResolution, so a Resolution default can be compared
// anyway.
Side OurSide(const PrinterDescription* pDesc, const FeatureSpec& spec)
{
    Side side;
    const UiFeature* pFeature = PredefinedFeature(pDesc, spec.wPredefined);
    if (!pFeature) {
        side.lDefaultDpi = long(GetDefaultResolution(pDesc));
        return side;
    }
    side.bPresent = true;
    for (const UiOption* pOption = FeatureOptions(pDesc, pFeature); pOption;
         pOption = BpdOption(pDesc, pOption->pNext)) {
        const char* psz = BpdStr(pDesc, pOption->pKeyword);
        // A missing keyword string is recorded as an empty string, so positions in options stay
        // aligned with uDefault.
        side.options.push_back(psz ? psz : "");
    }
    // For Resolution, uDefault is stored as the dpi number. For the others it is an index into
    // options; an index past the end leaves defaultKeyword empty.
    if (spec.wPredefined == PREDEF_RESOLUTION)
        side.lDefaultDpi = long(pFeature->uDefault);
    else if (pFeature->uDefault < side.options.size())
        side.defaultKeyword = side.options[pFeature->uDefault];
    return side;
}

Side CupsSide(ppd_file_t* pPpd, const FeatureSpec& spec)
{
    Side side;
    ppd_option_t* pOption = ppdFindOption(pPpd, spec.pszKeyword);
    // Without the option, options stay empty and only the Default<keyword> attribute's value, if
    // any, is kept as the default.
    if (!pOption) {
        // Without the option, libcups keeps the default as an attribute.
        std::string name = std::string("Default") + spec.pszKeyword;
        if (ppd_attr_t* pAttr = ppdFindAttr(pPpd, name.c_str(), nullptr))
            side.defaultKeyword = pAttr->value ? pAttr->value : "";
        return side;
    }
    side.bPresent = true;
    for (int i = 0; i < pOption->num_choices; ++i)
        side.options.push_back(pOption->choices[i].choice);
    side.defaultKeyword = pOption->defchoice;
    return side;
}

void Add(FileComparison* pResult, CompareKind kind, const char* pszFeature, const std::string& detail)
{
    pResult->diffs.push_back({kind, pszFeature ? pszFeature : "", detail});
}

// The first pass explains options only the reader has; the second explains options only libcups
// has, and repeated libcups options.
void CompareOptions(const FeatureSpec& spec, const Side& ours, const Side& cups,
                    const std::vector<RawStatement>& statements, FileComparison* pResult)
{
    // Options only the reader has.
    for (const std::string& opt : ours.options) {
        if (std::find(cups.options.begin(), cups.options.end(), opt) != cups.options.end())
            continue;
        bool bOwnInUi = false, bOwnOutside = false, bRelated = false;
        for (const RawStatement& st : statements) {
            if (st.option != opt)
                continue;
            // A statement with the same option keyword counts as the feature's own when its main
            // keyword is the feature's, inside or outside that feature's OpenUI group; a related
            // statement counts otherwise, except RequiresPageRegion with option All.
            if (st.main == spec.pszKeyword)
                (st.openUi == spec.pszKeyword ? bOwnInUi : bOwnOutside) = true;
            else if (InList(spec.apszRelated, st.main) && !(st.main == "RequiresPageRegion" && opt == "All"))
                bRelated = true;
        }
        CompareKind kind = KIND_COUNT_OTHER;
        // KIND_OUTSIDE_UI needs own statements only outside the group and no libcups option for
        // the feature at all; any mix of own statements falls back to the "other reason" kind.
        if (bOwnOutside && !bOwnInUi && !cups.bPresent)
            kind = KIND_OUTSIDE_UI;
        else if (!bOwnInUi && !bOwnOutside && bRelated)
            kind = KIND_RELATED_STATEMENT;
        Add(pResult, kind, spec.pszKeyword, "only the reader has option " + opt);
    }
    // Options only libcups has, and options it lists more than once.
    std::vector<std::string> seen;
    for (const std::string& opt : cups.options) {
        // Each repetition is reported, and a repeated option is not checked against the reader's
        // list again.
        if (std::find(seen.begin(), seen.end(), opt) != seen.end()) {
            Add(pResult, KIND_REPEATED_OPTION, spec.pszKeyword, "libcups lists option " + opt + " again");
            continue;
        }
        seen.push_back(opt);
        if (std::find(ours.options.begin(), ours.options.end(), opt) != ours.options.end())
            continue;
        CompareKind kind = KIND_COUNT_OTHER;
        // Custom is explained only for PageSize, and only when the file has a CustomPageSize
        // statement.
        if (opt == "Custom" && spec.wPredefined == PREDEF_PAGESIZE) {
            for (const RawStatement& st : statements)
                if (st.main == "CustomPageSize")
                    kind = KIND_CUPS_CUSTOM;
        }
        // The first own statement for the option decides, and a long translation outranks an
        // unquoted value; for example, a 300-character translation gives
        // KIND_OPTION_LONG_TRANSLATION.
        for (const RawStatement& st : statements) {
            if (kind == KIND_CUPS_CUSTOM)
                break;
            if (st.main != spec.pszKeyword || st.option != opt)
                continue;
            if (st.cchTranslation > kTranslationCapacity)
                kind = KIND_OPTION_LONG_TRANSLATION;
            else if (!st.bQuoted)
                kind = KIND_OPTION_VALUE_FORM;
            else
                kind = KIND_COUNT_OTHER;
            break;
        }
        Add(pResult, kind, spec.pszKeyword, "only libcups has option " + opt);
    }
}

// The default statement the reader takes: the first one whose value is
// unquoted and not empty (a refused statement leaves the row unmarked).
const RawStatement* EffectiveDefault(const FeatureSpec& spec, const std::vector<RawStatement>& statements,
                                     const RawStatement** ppFirst, bool* pbSeveral)
{
    const RawStatement* pTaken = nullptr;
    *ppFirst = nullptr;
    *pbSeveral = false;
    for (const RawStatement& st : statements) {
        // Only statements without an option keyword count. For Resolution, DefaultResolution and
        // DefaultJCLResolution both count, in file order.
        if (!InList(spec.apszDefaults, st.main) || !st.option.empty())
            continue;
        if (*ppFirst)
            *pbSeveral = true;
        else
            *ppFirst = &st;
        // The taken statement can differ from the first one when the first is quoted or has an
        // empty value.
        if (!pTaken && !st.bQuoted && !st.value.empty())
            pTaken = &st;
    }
    return pTaken;
}

void CompareDefault(const FeatureSpec& spec, const Side& ours, const Side& cups,
                    const std::vector<RawStatement>& statements, FileComparison* pResult)
{
    const RawStatement* pFirst = nullptr;
    bool bSeveral = false;
    const RawStatement* pTaken = EffectiveDefault(spec, statements, &pFirst, &bSeveral);
    bool bResolution = spec.wPredefined == PREDEF_RESOLUTION;

    // What libcups chose, in the reader's terms.
    std::string cupsText = cups.defaultKeyword;
    // For Resolution without a libcups default, its first choice is compared instead. The number
    // is then parsed with 300 as the fallback, so "600dpi" gives 600 and "" gives 300.
    if (bResolution && cupsText.empty() && !cups.options.empty())
        cupsText = cups.options[0];
    bool bOk = false;
    long lCups = LeadingNumber(cupsText, &bOk);
    if (!bOk || lCups <= 0)
        lCups = 300;
    // Resolution compares dpi numbers; the other features compare keywords directly, and lCups is
    // unused for them.
    if (bResolution ? ours.lDefaultDpi == lCups : ours.defaultKeyword == cups.defaultKeyword)
        return;
    // When neither side has options, differing defaults (such as a libcups attribute value) are
    // not reported.
    if (!bResolution && ours.options.empty() && cups.options.empty())
        return;

    // What the reader's rules predict; a difference is explained only when
    // the reader did exactly that.
    std::string predicted;
    long lPredicted = 300;
    // Prediction: the taken statement's value. For Resolution with options and no default
    // statement at all, it is the first option; otherwise it is empty.
    if (pTaken) {
        predicted = pTaken->value;
    } else if (bResolution && !ours.options.empty() && !pFirst) {
        predicted = ours.options[0];
    }
    if (bResolution) {
        long v = LeadingNumber(predicted, &bOk);
        if (bOk && v > 0)
            lPredicted = v;
    } else if (std::find(ours.options.begin(), ours.options.end(), predicted) == ours.options.end()) {
        predicted = ours.options.empty() ? "" : ours.options[0];
    }
    std::string got = bResolution ? std::to_string(ours.lDefaultDpi) : ours.defaultKeyword;
    std::string want = bResolution ? std::to_string(lCups) : cups.defaultKeyword;
    std::string detail = "reader " + got + ", libcups " + want;
    // For example, with DefaultResolution: 600dpi, lPredicted is 600; a reader at 600 matches, so
    // the difference goes on to be classified, while a reader at 300 is reported as other.
    if (bResolution ? ours.lDefaultDpi != lPredicted : ours.defaultKeyword != predicted) {
        Add(pResult, KIND_DEFAULT_OTHER, spec.pszKeyword, detail);
        return;
    }

    CompareKind kind = KIND_DEFAULT_OTHER;
    std::string value = pTaken ? pTaken->value : "";
    bool bTrailing = !value.empty() && (value.back() == ' ' || value.back() == '\t');
    // Causes are tried in this order: no default statement; the first statement refused, or a
    // value with trailing blanks; several statements; a value libcups does not list; a value the
    // reader does not list.
    if (!pFirst)
        kind = KIND_DEFAULT_NO_STATEMENT;
    else if (pTaken != pFirst || bTrailing)
        kind = KIND_DEFAULT_VALUE_FORM;
    else if (bSeveral)
        kind = KIND_DEFAULT_FIRST_WINS;
    else if (!bResolution && std::find(cups.options.begin(), cups.options.end(), value) == cups.options.end())
        kind = KIND_DEFAULT_NO_OPTION;
    else if (!bResolution && std::find(ours.options.begin(), ours.options.end(), value) == ours.options.end())
        kind = KIND_DEFAULT_SKIPPED_OPTION;
    Add(pResult, kind, spec.pszKeyword, detail);
}

}  // namespace

const CompareKindInfo& KindInfo(CompareKind kind)
{
    // A kind out of range falls back to the "default differs" entry.
    return g_aKinds[kind < KIND_COUNT ? kind : KIND_DEFAULT_OTHER];
}

FileComparison CompareDescriptionFile(const std::string& path)
{
    FileComparison result = {};
    std::string text;
    // An unreadable file yields a single KIND_OURS_REFUSED entry, and libcups is not tried.
    if (!ReadFile(path, &text)) {
        Add(&result, KIND_OURS_REFUSED, nullptr, "cannot read the file");
        return result;
    }
    std::u16string path16 = ToolUtf16(path);
    DescriptionFailure failure = {};
    PrinterDescription* pDesc = BuildDescriptionFromFile(path16.c_str(), &failure);
    result.bOursLoaded = pDesc != nullptr;
    if (!pDesc) {
        OverlongField field = {};
        // The long-field kind is given only when the reader failed on a statement and the scan
        // finds an overlong field; every other failure gets the reader's own failure text.
        if (failure.dwKind == DESCFAIL_STATEMENT &&
            FindOverlongField(reinterpret_cast<const BYTE*>(text.data()), text.size(), &field))
            Add(&result, KIND_OURS_LONG_FIELD, nullptr,
                "line " + std::to_string(field.dwLine) + ": " + field.pszField + " of " +
                    std::to_string(field.cchField) + " characters");
        else
            Add(&result, KIND_OURS_REFUSED, nullptr,
                DescriptionFailureText(failure, reinterpret_cast<const BYTE*>(text.data()), text.size()));
    }
    ppd_file_t* pPpd = ppdOpenFile(path.c_str());
    result.bCupsLoaded = pPpd != nullptr;
    if (!pPpd) {
        int line = 0;
        ppd_status_t status = ppdLastError(&line);
        // A libcups refusal is reported only when the reader loaded; when both refuse, only the
        // reader's entry appears.
        if (pDesc)
            Add(&result, KIND_CUPS_REFUSED, nullptr,
                std::string(ppdErrorString(status)) + " on line " + std::to_string(line));
    }
    // Options and defaults are compared only when both parsers loaded the file, feature by feature
    // in g_aFeatures order.
    if (pDesc && pPpd) {
        std::vector<RawStatement> statements = ScanStatements(text);
        for (const FeatureSpec& spec : g_aFeatures) {
            Side ours = OurSide(pDesc, spec);
            Side cups = CupsSide(pPpd, spec);
            CompareOptions(spec, ours, cups, statements, &result);
            CompareDefault(spec, ours, cups, statements, &result);
        }
    }
    if (pPpd)
        ppdClose(pPpd);
    if (pDesc)
        FreeDescription(pDesc);
    return result;
}

#pragma GCC diagnostic pop
