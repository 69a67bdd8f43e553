// The watermark dialog's font list.
#pragma once

#ifdef _WIN32
#include "settings/job_settings.h"

// Fills combo box idList of hDlg with the screen's font families, each once.
void FillWatermarkFonts(HWND hDlg, int idList);
// Selects the entry of the record's face; a face the list does not name is
// replaced in the record by the face the screen gives for the font, when the
// list has that. The first entry when neither is listed.
void SelectWatermarkFace(HWND hDlg, int idList, LogFontRec* pFont);
#endif  // _WIN32
