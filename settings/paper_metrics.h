// Paper metrics of a job settings record from the description's Paper and
// PageSize features.
#pragma once

#include "ppd/description.h"
#include "settings/job_settings.h"

#define PAPERKIND_USER 0
#define PAPERKIND_DESCRIPTION 2

struct PaperMetrics {
    DWORD dwKind;  // PAPERKIND_USER or PAPERKIND_DESCRIPTION
    char16_t* pszName;  // points to szName
    FixedPoint fxWidth;  // points
    FixedPoint fxHeight;
    FixedPoint fxImageable[4];  // user-defined size only: 0, height, width, 0
    char16_t szName[32];
};

#define PAPERMETRICS_FOUND 0
#define PAPERMETRICS_USER 1
#define PAPERMETRICS_NOT_FOUND 2

// Fills pMetrics for the record's paper and writes the paper's name into the
// record's dmFormName. PAPERMETRICS_USER for the user-defined size,
// PAPERMETRICS_FOUND for a paper of the description, PAPERMETRICS_NOT_FOUND
// otherwise. hPrinter is not used.
int GetPaperMetrics(void* hPrinter, JobSettings* pJS, PaperMetrics* pMetrics, const PrinterDescription* pDesc);
