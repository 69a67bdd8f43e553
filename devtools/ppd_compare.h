// Comparison of the description reader with libcups on real description
// files: option counts and defaults of PageSize, InputSlot and Resolution.
// Differences that follow from a rule of the reader are classified as
// expected kinds; anything else is unexpected.
#pragma once

#include <string>
#include <vector>

enum CompareKind {
    // Expected: rules of the reader.
    KIND_OURS_LONG_FIELD,        // refused: a main or option keyword over 40 characters
    KIND_CUPS_REFUSED,           // libcups refused a file that the reader takes
    KIND_RELATED_STATEMENT,      // an option made by PageRegion, ImageableArea, PaperDimension,
                                 // SetResolution, JCLResolution, RequiresPageRegion ... alone
    KIND_OUTSIDE_UI,             // an option statement outside OpenUI/CloseUI: libcups keeps it as
                                 // an attribute, the reader takes it by its keyword
    KIND_CUPS_CUSTOM,            // libcups adds the choice Custom for CustomPageSize True
    KIND_REPEATED_OPTION,        // the same option in several statements: find-or-create keeps one
    KIND_OPTION_LONG_TRANSLATION,  // option statement skipped: translation over 255 characters
    KIND_OPTION_VALUE_FORM,      // option statement skipped: value not quoted
    KIND_DEFAULT_NO_OPTION,      // the default names no option: the first option is the default
    KIND_DEFAULT_FIRST_WINS,     // several default statements: the first one counts
    KIND_DEFAULT_VALUE_FORM,     // default statement skipped: value quoted, or with trailing blanks
    KIND_DEFAULT_SKIPPED_OPTION, // the default option's statement was skipped (see the option kinds)
    KIND_DEFAULT_NO_STATEMENT,   // no default statement: first option (Resolution: its number or 300)
    // Unexpected.
    KIND_OURS_REFUSED,           // the reader refused the file for another reason
    KIND_COUNT_OTHER,
    KIND_DEFAULT_OTHER,
    KIND_COUNT
};

struct CompareKindInfo {
    const char* pszName;
    bool bExpected;
};
const CompareKindInfo& KindInfo(CompareKind kind);

struct Difference {
    CompareKind kind;
    std::string feature;  // "PageSize", "InputSlot", "Resolution", or empty for the whole file
    std::string detail;
};

struct FileComparison {
    bool bOursLoaded;
    bool bCupsLoaded;
    std::vector<Difference> diffs;
};

// Compares one description file (a native path). Never fails: problems are differences.
FileComparison CompareDescriptionFile(const std::string& path);
