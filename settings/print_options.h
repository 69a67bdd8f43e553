// Print quality and duplex numbers of the job settings: the default
// halftone, the platform's duplex member from the duplex type and the lie of
// the printed sheet, and the binding offset as the user reads and types it
// (millimetres with one decimal, or inches with up to two).
#pragma once

#include "settings/job_settings.h"

// Bit of wInstalledOptions: the optional duplex unit is installed.
#define INSTALLED_DUPLEX_UNIT 0x1000

// The halftone description a record starts with, which the halftone
// adjustment also gets as its default.
void DefaultHalftone(DevHtInfoRec* pHt);

// Binding offset limits, in the record's tenths of a millimetre and in the
// hundredths of an inch the inch display works in.
#define BINDING_OFFSET_MAX_TENTHS 2032
#define BINDING_OFFSET_MAX_HUNDREDTHS 800

// dmDuplex for the record's duplex flags: simplex while duplex is off;
// types 0-1 bind on a long edge of a portrait sheet, 2-3 on a short one,
// 4-5 follow the sheet's lie; an unknown type prints one-sided.
int16_t DuplexModeOf(const JobSettings* pJS);

// Tenths of a millimetre to hundredths of an inch and back, rounded half
// away from zero.
int BindingTenthsToHundredths(int iTenths);
int BindingHundredthsToTenths(int iHundredths);

// The offset as shown: "203.2" in millimetres; in inches "8.0" when the
// hundredths digit is 0, "2.75" otherwise. FALSE when cch is too small.
BOOL FormatBindingOffset(int iTenths, BOOL bInches, char16_t* psz, size_t cch);

// Reads a typed offset in the unit's own steps (tenths of a millimetre, or
// hundredths of an inch): blanks, an optional "-", digits, an optional "."
// and fraction digits (those beyond the unit's precision are ignored).
// FALSE for an empty text, no digit, or any other character.
BOOL ParseBindingOffset(const char16_t* psz, size_t cchMax, BOOL bInches, int* piSteps);

// A parsed value lies within 0 to 203.2 mm (0 to 8.00 inches).
BOOL BindingOffsetInRange(int iSteps, BOOL bInches);

// The tenths to store for a valid value in the unit's steps. An inch value
// that is what the stored offset already shows keeps the stored offset, so
// that switching units back and forth never moves it.
int16_t BindingOffsetToStore(int iSteps, BOOL bInches, int16_t sStored);
