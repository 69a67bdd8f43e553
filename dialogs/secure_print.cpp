// The secure print password dialog (template 118).
#include "dialogs/secure_print.h"

#include "controls/preview.h"
#include "core/printer_context.h"
#include "res/dialog_ids.h"
#include "res/resource.h"

#include <cwchar>

namespace {

// The edit is limited to this many characters and ParsePin reads exactly this many digits, so a
// PIN is at most 9999, which fits int16_t.
const int kPinDigits = 4;

// The first four characters must all be the digits 0-9: "12a4", "123" and
// "" are refused, "0042" is 42.
BOOL ParsePin(const wchar_t* psz, int16_t* psPin)
{
    int iValue = 0;
    // A shorter entry reaches its terminator within the four reads, and the terminator fails the
    // digit test, so "123" is refused without reading past the string.
    for (int i = 0; i < kPinDigits; ++i) {
        if (psz[i] < L'0' || psz[i] > L'9')
            return FALSE;
        iValue = iValue * 10 + (psz[i] - L'0');
    }
    *psPin = int16_t(iValue);
    return TRUE;
}

void ShowPinError(HWND hDlg, const PrinterContext* pContext)
{
    wchar_t szTitle[128] = L"", szText[256] = L"";
    LoadStringW(pContext->hResModule, IDS_PASSWORD_ERROR_TITLE, szTitle, 128);
    LoadStringW(pContext->hResModule, IDS_PASSWORD_ERROR_TEXT, szText, 256);
    MessageBoxW(hDlg, szText, szTitle, MB_OK | MB_ICONERROR);
}

void OnInit(HWND hDlg, const PrinterContext* pContext)
{
    CentreOverSheet(hDlg);
    // With the limit at four, the five-character buffer in OnOk always receives the whole entry
    // plus its terminator.
    SendDlgItemMessageW(hDlg, IDC_PWD_EDIT, EM_LIMITTEXT, kPinDigits, 0);
    wchar_t szPin[8];
    // A stored value outside 0-9999 shows as an empty edit, so a record without a PIN (-1) asks
    // for a new one.
    FormatSecurePin(pContext->jobSettings.priv.sSecurePin, szPin);
    SetDlgItemTextW(hDlg, IDC_PWD_EDIT, szPin);
}

void OnOk(HWND hDlg, PrinterContext* pContext)
{
    wchar_t szPin[kPinDigits + 1] = L"";
    GetDlgItemTextW(hDlg, IDC_PWD_EDIT, szPin, kPinDigits + 1);
    int16_t sPin = -1;
    BOOL bValid = ParsePin(szPin, &sPin);
    // The typed digits are wiped from the stack before either branch runs, so neither the error
    // path nor the success path leaves them in the buffer.
    SecureZeroMemory(szPin, sizeof(szPin));
    if (!bValid) {
        ShowPinError(hDlg, pContext);
        // On a bad entry the record keeps its old PIN; the edit is cleared and refocused for
        // another try, and the dialog stays open.
        SetDlgItemTextW(hDlg, IDC_PWD_EDIT, L"");
        SetFocus(GetDlgItem(hDlg, IDC_PWD_EDIT));
        return;
    }
    pContext->jobSettings.priv.sSecurePin = sPin;
    EndDialog(hDlg, IDOK);
}

INT_PTR CALLBACK SecurePasswordDialogProc(HWND hDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_INITDIALOG) {
        PrinterContext* pContext = AdoptDialogContext(hDlg, lParam, IDCANCEL);
        if (!pContext)
            return FALSE;
        OnInit(hDlg, pContext);
        return TRUE;
    }
    PrinterContext* pContext = WindowContext(hDlg);
    if (!pContext || uMsg != WM_COMMAND)
        return FALSE;
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOk(hDlg, pContext);
        return TRUE;
    case IDCANCEL:
        EndDialog(hDlg, IDCANCEL);
        return TRUE;
    case IDC_PWD_EDIT: {
        // Coming back to the PIN (or getting it shown) selects all of it, so
        // typing replaces it.
        HWND hEdit = reinterpret_cast<HWND>(lParam);
        // EM_GETMODIFY stays false until the user types, so select-all happens only while the text
        // is still what OnInit put there.
        if (!SendMessageW(hEdit, EM_GETMODIFY, 0, 0))
            SendMessageW(hEdit, EM_SETSEL, 0, -1);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

}  // namespace

void FormatSecurePin(int16_t sPin, wchar_t* pszOut)
{
    if (sPin < 0 || sPin > SECURE_PIN_MAX) {
        pszOut[0] = 0;
        return;
    }
    // For example, 42 prints as "0042"; the count of 5 covers four digits and the terminator, and
    // pszOut[4] is set to zero regardless.
    _snwprintf(pszOut, 5, L"%04d", int(sPin));
    pszOut[4] = 0;
}

INT_PTR RunSecurePasswordDialog(HWND hOwner, PrinterContext* pContext)
{
    if (!IsValidContext(pContext))
        return IDCANCEL;
    INT_PTR iResult = DialogBoxParamW(pContext->hResModule, MAKEINTRESOURCEW(IDD_SECURE_PASSWORD), hOwner,
                                      SecurePasswordDialogProc, reinterpret_cast<LPARAM>(pContext));
    // A dialog that fails to show and any ending other than IDOK both come out as IDCANCEL.
    return iResult == IDOK ? IDOK : IDCANCEL;
}
