// The value rules of watermark definitions: the ranges a definition read
// back from the watermark store is repaired into, the clamps of the
// watermark dialog's number edits and spins, the reading of a typed number,
// and which temporary file the driver may treat as its own copy of a bitmap.
//
// Portable: no platform call, so the rules are tested natively.
#pragma once

#include "core/types.h"

// Ranges of the stored values and what an out-of-range value becomes.
#define WM_STORED_SIZE_MIN 1
#define WM_STORED_SIZE_MAX 400
#define WM_STORED_SIZE_REPAIR 72
#define WM_STYLE_MAX 3          // 0 regular, 1 italic, 2 bold, 3 bold italic
#define WM_DARKNESS_MAX 100     // percent of full black
#define WM_OFFSET_LIMIT 100     // offsets -100..100 from the centre
#define WM_SCALE_MIN 25
#define WM_SCALE_MAX 999
#define WM_SCALE_REPAIR 100
#define WM_DEGREES 360

// Bits of the stored "Style".
#define WM_STYLE_ITALIC 0x1
#define WM_STYLE_BOLD 0x2

// The dialog's size spin: the edit's number is clamped into it.
#define WM_EDIT_SIZE_MIN 8
#define WM_EDIT_SIZE_MAX 255
// The x and y spins hold offset + 100.
#define WM_OFFSET_SPIN_MAX (2 * WM_OFFSET_LIMIT)

// Stored value (as read, any number) to the value taken into the record.
LONG StoredWatermarkSize(LONG lValue);      // 1..400, else 72
LONG StoredWatermarkStyle(LONG lValue);     // 0..3, else 0
LONG StoredWatermarkDarkness(LONG lValue);  // 0..100, else 0
LONG StoredWatermarkOffset(LONG lValue);    // -100..100, else 0
LONG StoredWatermarkScale(LONG lValue);     // 25..999, else 100

// Any number of degrees into 0..359 (-90 gives 270, 450 gives 90).
LONG NormaliseWatermarkAngle(LONG lDegrees);
// lValue brought into lMin..lMax.
LONG ClampWatermarkValue(LONG lValue, LONG lMin, LONG lMax);

// Reads a typed number: optional blanks, an optional sign, at least one
// digit, then optional blanks and the degree sign the angle edit shows.
// Magnitudes beyond a million are held at a million (every clamp of the
// dialog is far below). FALSE for anything else, *plValue untouched.
BOOL ParseWatermarkNumber(const char16_t* pszText, LONG* plValue);

// Whether a resolved path names a file the driver made as its private
// temporary copy: directly inside the temporary folder (no further
// backslash), no stream or drive colon, and a name starting with "qv".
// Both texts must already be fully resolved and upper-cased by the caller
// (the comparison is then exact); the folder may end with a backslash.
BOOL IsPrivateTempCopyPath(const char16_t* pszUpperFull, const char16_t* pszUpperFolder);
