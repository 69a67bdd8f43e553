// Description fixtures and record helpers shared by the job settings tests.
#pragma once

#include <vector>

#include "ppd/description.h"
#include "settings/job_settings.h"

// A fixture description of settings/tests/fixtures, parsed once per program.
const PrinterDescription* Fixture(const char* pszName);

// Defaults of a fixture (Letter unless bA4) with the driver's own print processor.
JobSettings DefaultsFor(const char* pszFixture, BOOL bA4 = FALSE, BOOL bOwnPrintProcessor = TRUE);

// A caller's record: public part of wSize bytes, then cbExtra private bytes.
std::vector<BYTE> CallerRecord(const JobSettings& js, WORD wSize, WORD cbExtra);

// Native tests set what the system would report; the Windows build reads the
// real system and skips tests that need particular values.
void ResetPlatformValues();
