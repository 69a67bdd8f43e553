// What the job settings take from the printer description: defaults of the
// predefined features and the per-feature selections. A null description is
// one without any feature.
#pragma once

#include "ppd/description.h"
#include "settings/job_settings.h"

// The Duplex feature exists and has options.
BOOL DescHasDuplex(const PrinterDescription* pDesc);
// The Collate feature has a "True" option.
BOOL DescHasCollateTrue(const PrinterDescription* pDesc);
// Default resolution in dpi; 300 without a Resolution feature.
int16_t DescDefaultResolution(const PrinterDescription* pDesc);
// A Resolution option of that many dpi exists.
BOOL DescOffersResolution(const PrinterDescription* pDesc, int iDpi);
// The value (invocation read as a number) of a predefined feature's default
// option; 0 when the feature, the option or a number is missing.
int16_t DescDefaultOptionValue(const PrinterDescription* pDesc, WORD wPredefined);

// Selections of the document features from the description's defaults; 255
// for a feature without options. Also sets wFeatureSelCount.
void ResetFeatureSelections(PrivateJobSettings* pPriv, const PrinterDescription* pDesc);
// Replaces selections that name no option of their feature by its default;
// rebuilds all when the count does not match the description.
void RepairFeatureSelections(PrivateJobSettings* pPriv, const PrinterDescription* pDesc);

// Brings the feature selections of the record up to date from its public
// members named in dwMask (collation, duplex, resolution, form, source): an
// option's position in its feature, OPTION_NONE when none matches.
void SyncFeatureSelections(JobSettings* pJob, DWORD dwMask, const PrinterDescription* pDesc);
