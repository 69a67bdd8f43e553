/*
 * Keeps one printer for a whole suite in static members and gives each test its own context on it;
 * SheetRunModal runs a dialog on the test's thread while WorkDialog drives it from a second one.
 * InstallSuitePrinter must have run before any SetUp, which fails the test while s_bInstalled is
 * FALSE.
 */
#include "tests/support/sheet_fixture.h"

#include "tests/support/sheet_driver.h"

const wchar_t kSheetTestModel[] = L"TARSEN VL-N700K";

TestPrinter SheetFixture::s_printer;
BOOL SheetFixture::s_bInstalled;

namespace {

// How long a dialog may take to appear and to go.
const DWORD kWaitMs = 5000;

// Lives on SheetRunModal's stack and is shared with the worker; bFound is read only after the
// thread has been joined.
struct ModalRun {
    const wchar_t* pszTitle;
    const std::function<void(HWND)>* pScript;
    int idClose;
    BOOL bFound;
};

DWORD WINAPI WorkDialog(void* pv)
{
    ModalRun* pRun = static_cast<ModalRun*>(pv);
    HWND hDlg = SheetWaitForBox(pRun->pszTitle, kWaitMs);
    pRun->bFound = hDlg != nullptr;
    if (!hDlg)
        return 1;
    (*pRun->pScript)(hDlg);
    // Posted so the worker does not wait on the dialog's thread; skipped when the script already
    // closed the window.
    if (pRun->idClose && IsWindow(hDlg)) {
        PostMessageW(hDlg, WM_COMMAND, MAKEWPARAM(pRun->idClose, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(hDlg, pRun->idClose)));
        SheetWaitGone(hDlg, kWaitMs);
    }
    return 0;
}

}  // namespace

void SheetFixture::InstallSuitePrinter(const wchar_t* pszDataFile, const wchar_t* pszNameStem, const wchar_t* pszPort)
{
    TestPrinterSetup setup = {kSheetTestModel, pszDataFile, pszNameStem, pszPort, FALSE};
    s_bInstalled = InstallTestPrinter(&setup, &s_printer);
}

void SheetFixture::TearDownTestSuite()
{
    if (s_bInstalled)
        RemoveTestPrinter(&s_printer);
    s_bInstalled = FALSE;
}

void SheetFixture::SetUp()
{
    ASSERT_TRUE(s_bInstalled) << "the suite's printer was not installed";
    m_pContext = OpenPrinterContext(s_printer.hPrinter, nullptr);
    ASSERT_NE(nullptr, m_pContext);
    m_pContext->bPermission = TRUE;
}

void SheetFixture::TearDown()
{
    if (m_pContext)
        ClosePrinterContext(m_pContext);
    m_pContext = nullptr;
}

INT_PTR SheetRunModal(const wchar_t* pszTitle, const std::function<INT_PTR()>& runDialog,
                      const std::function<void(HWND hDlg)>& script, int idClose)
{
    ModalRun run = {pszTitle, &script, idClose, FALSE};
    HANDLE hThread = CreateThread(nullptr, 0, WorkDialog, &run, 0, nullptr);
    EXPECT_NE(nullptr, hThread) << "no thread for the user";
    if (!hThread)
        return -1;
    const INT_PTR iResult = runDialog();
    // Joined before run is read or goes out of scope, since the worker holds pointers into this
    // frame.
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    EXPECT_TRUE(run.bFound) << "no dialog titled " << pszTitle;
    return iResult;
}
