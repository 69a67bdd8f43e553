// Statement walk with the description reader's lexing rules (see ppd_scan.h).
#include "devtools/ppd_scan.h"

namespace {

// Printable means visible ASCII, 0x21 to 0x7E, so space, tab, control bytes and 8-bit bytes end a
// keyword.
bool IsPrintable(BYTE c) { return c >= 0x21 && c <= 0x7E; }
bool IsBlank(BYTE c) { return c == ' ' || c == '\t'; }
bool IsLineEnd(BYTE c) { return c == '\r' || c == '\n'; }
bool IsKeywordChar(BYTE c) { return IsPrintable(c) && c != ':'; }
// An option keyword also stops at a slash, which opens its translation.
bool IsOptionChar(BYTE c) { return IsPrintable(c) && c != ':' && c != '/'; }
// The reader takes 8-bit bytes in translations (vendor files carry Latin-1 and UTF-8 texts).
bool IsTranslationChar(BYTE c) { return (IsPrintable(c) && c != ':') || IsBlank(c) || c >= 0x80; }

// p is the next byte to read, pEnd one past the last, and dwLine the 1-based line that p is on.
struct Cursor {
    const BYTE* p;
    const BYTE* pEnd;
    DWORD dwLine;
};

// Reads one byte; false at the end. Counts lines by LF, and by CR not followed by LF.
bool Next(Cursor* pc, BYTE* pb)
{
    if (pc->p >= pc->pEnd)
        return false;
    *pb = *pc->p++;
    // A CR LF pair counts once, on its LF: for "a\r\nb" the line is 2 once b is read. A lone CR,
    // or one at the end of the text, counts by itself.
    if (*pb == '\n' || (*pb == '\r' && (pc->p >= pc->pEnd || *pc->p != '\n')))
        ++pc->dwLine;
    return true;
}

// Collects a run of class members; returns its length, *pb the byte after it.
template <class Pred>
DWORD Collect(Cursor* pc, BYTE* pb, Pred isMember, bool* pbEof)
{
    // The byte already in *pb is tested first, so a run starting on a non-member has length 0 and
    // reads nothing. At the end of the text *pbEof is set and the last byte is in the count.
    DWORD n = 0;
    while (isMember(*pb)) {
        ++n;
        if (!Next(pc, pb)) {
            *pbEof = true;
            return n;
        }
    }
    return n;
}

bool SkipBlanks(Cursor* pc, BYTE* pb)
{
    while (IsBlank(*pb))
        if (!Next(pc, pb))
            return false;
    return true;
}

// Stops on a CR or LF already taken from the cursor, so the caller's next read starts the
// following line.
bool SkipLine(Cursor* pc, BYTE* pb)
{
    while (!IsLineEnd(*pb))
        if (!Next(pc, pb))
            return false;
    return true;
}

}  // namespace

// Returns TRUE at the first main or option keyword longer than DESC_FIELD_MAX. Returns FALSE when
// the text ends first, even inside an unfinished statement.
BOOL FindOverlongField(const BYTE* pData, size_t cbData, OverlongField* pField)
{
    Cursor c = {pData, pData + cbData, 1};
    BYTE b = 0;
    bool bEof = false;
    auto report = [&](DWORD dwLine, const char* pszWhat, DWORD n) {
        pField->dwLine = dwLine;
        pField->pszField = pszWhat;
        pField->cchField = n;
        return TRUE;
    };
    while (Next(&c, &b)) {
        if (IsLineEnd(b))
            continue;
        // Only a line whose first byte is an asterisk starts a statement, so a leading blank makes
        // it plain text.
        if (b != '*') {
            if (!SkipLine(&c, &b))
                return FALSE;
            continue;
        }
        DWORD dwLine = c.dwLine;
        if (!Next(&c, &b))
            return FALSE;
        // A *% comment line is skipped whole, so a long word in it is never reported.
        if (b == '%') {
            if (!SkipLine(&c, &b))
                return FALSE;
            continue;
        }
        DWORD n = Collect(&c, &b, IsKeywordChar, &bEof);
        if (n > DESC_FIELD_MAX)
            return report(dwLine, "main keyword", n);
        if (bEof)
            return FALSE;
        if (n == 0) {
            // Empty keyword: skipped, like any line that starts no statement.
            if (!SkipLine(&c, &b))
                return FALSE;
            continue;
        }
        if (!SkipBlanks(&c, &b))
            return FALSE;
        if (IsLineEnd(b))
            continue;
        if (b != ':') {
            n = Collect(&c, &b, IsOptionChar, &bEof);
            if (n > DESC_FIELD_MAX)
                return report(dwLine, "option keyword", n);
            if (bEof || !SkipBlanks(&c, &b))
                return FALSE;
            if (b == '/') {
                if (!Next(&c, &b))
                    return FALSE;
                // A long translation only skips its statement.
                Collect(&c, &b, IsTranslationChar, &bEof);
                if (bEof)
                    return FALSE;
            }
            if (b != ':') {
                // Malformed: the reader skips it; its next search starts here.
                if (!SkipLine(&c, &b))
                    return FALSE;
                continue;
            }
        }
        if (!Next(&c, &b) || !SkipBlanks(&c, &b))
            return FALSE;
        if (b == '"') {
            // A quoted value runs to the next quote, over line ends.
            do {
                if (!Next(&c, &b))
                    return FALSE;
            } while (b != '"');
            // The byte after the closing quote is read and the rest of the line is skipped, so an
            // asterisk line inside quotes never starts a statement.
            if (!Next(&c, &b))
                return FALSE;
        } else {
            // An unquoted value ends at the line end or at a slash; the rest of the line is
            // skipped below.
            while (!IsLineEnd(b) && b != '/')
                if (!Next(&c, &b))
                    return FALSE;
        }
        if (!SkipLine(&c, &b))
            return FALSE;
    }
    return FALSE;
}

std::string DescriptionFailureText(const DescriptionFailure& failure, const BYTE* pData, size_t cbData)
{
    switch (failure.dwKind) {
    case DESCFAIL_UNREADABLE:
        // A non-null text of 0 bytes means the file was read but empty; a null text means it could
        // not be read.
        return pData && cbData == 0 ? "the file is empty (0 bytes)" : "cannot open or read the file";
    case DESCFAIL_NO_STATEMENT:
        return "no statement recognised: not a description file";
    case DESCFAIL_STATEMENT: {
        OverlongField field = {};
        // Only the scan can name the field. When it finds none, as for "*A: b\n", the failure is
        // reported as lack of memory.
        if (pData && FindOverlongField(pData, cbData, &field))
            return "line " + std::to_string(field.dwLine) + ": " + field.pszField + " of " +
                   std::to_string(field.cchField) + " characters (the reader takes at most " +
                   std::to_string(DESC_FIELD_MAX) + ")";
        return "out of memory while reading a statement";
    }
    case DESCFAIL_COUNT_LIMIT:
        // A null pszCount reads as "entries": count 65536, limit 65535 and "constraints" give
        // "65536 constraints, more than the 65535 a description block holds".
        return std::to_string(failure.dwCount) + " " + (failure.pszCount ? failure.pszCount : "entries") +
               ", more than the " + std::to_string(failure.dwLimit) + " a description block holds";
    case DESCFAIL_BLOCK_SIZE:
        return "the description block would be larger than 2 GB";
    case DESCFAIL_MEMORY:
        return "out of memory";
    default:
        return "the description reader refused the file";
    }
}
