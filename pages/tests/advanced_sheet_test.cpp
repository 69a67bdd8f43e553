// The Advanced page as applications reach it: DrvDocumentProperties of the
// driver DLL with a prompt, the sheet hosted by the property sheet host
// beside this program; the Print Quality and Duplex choices a user makes
// come back in the caller's record after OK.
#include <windows.h>
#include <winspool.h>

#include <vector>

#include <gtest/gtest.h>

#include "res/dialog_ids.h"
#include "settings/job_settings.h"
#include "tests/support/sheet_driver.h"
#include "tests/support/test_printer.h"

namespace {

typedef LONG(WINAPI* PFN_DOCPROPS)(HWND, HANDLE, PWSTR, DEVMODEW*, DEVMODEW*, DWORD);

const DWORD kWaitMs = 20000;
const wchar_t kDescriptionFile[] = L"../../data/VLN700K.PPD";
const wchar_t kModelName[] = L"TARSEN VL-N700K";

struct UserSide {
    BOOL bDone;
};

BOOL Click(HWND hPage, int id)
{
    BOOL bOk = SheetClickButton(GetDlgItem(hPage, id));
    SheetSettle(hPage);
    return bOk;
}

// On the Advanced page: 300 dpi with toner save, then duplex flipped on the
// top edge with a binding offset, and OK.
DWORD WINAPI WorkSheet(void* pv)
{
    UserSide* pUser = static_cast<UserSide*>(pv);
    HWND hSheet = SheetWaitForWindow(kWaitMs);
    if (!hSheet || !SheetSelectPage(hSheet, 1))
        return 0;
    HWND hPage = SheetCurrentPage(hSheet);
    SheetSettle(hPage);
    pUser->bDone = Click(hPage, IDC_PQ_300) && Click(hPage, IDC_PQ_TONER_ON) &&
                   Click(hPage, IDC_ADV_PANEL_BUTTON_FIRST + 1) && Click(hPage, IDC_DUP_DUPLEX) &&
                   Click(hPage, IDC_DUP_TYPE_FIRST + 2) && Click(hPage, IDC_DUP_BINDING) &&
                   Click(hPage, IDC_DUP_MM) && SheetTypeText(GetDlgItem(hPage, IDC_DUP_OFFSET), L"12.5");
    SheetPressOk(hSheet);
    SheetWaitGone(hSheet, kWaitMs);
    return 0;
}

TEST(AdvancedSheet, OkReturnsThePanelsChoices)
{
    wchar_t szDll[MAX_PATH];
    ASSERT_TRUE(TestDriverDll(FALSE, szDll, MAX_PATH));
    HMODULE hDriver = LoadLibraryW(szDll);
    ASSERT_NE(nullptr, hDriver);
    PFN_DOCPROPS pfnProps =
        reinterpret_cast<PFN_DOCPROPS>(reinterpret_cast<void*>(GetProcAddress(hDriver, "DrvDocumentProperties")));
    ASSERT_NE(nullptr, pfnProps);
    TestPrinterSetup setup = {kModelName, kDescriptionFile, L"Advanced sheet printer", nullptr, FALSE};
    TestPrinter printer;
    ASSERT_TRUE(InstallTestPrinter(&setup, &printer));

    std::vector<BYTE> out(JS_TOTAL_SIZE, 0);
    UserSide user = {FALSE};
    HANDLE hThread = CreateThread(nullptr, 0, WorkSheet, &user, 0, nullptr);
    ASSERT_NE(nullptr, hThread);
    LONG lResult = pfnProps(nullptr, printer.hPrinter, printer.szName, reinterpret_cast<DEVMODEW*>(out.data()), nullptr,
                            DM_PROMPT | DM_COPY);
    WaitForSingleObject(hThread, kWaitMs);
    CloseHandle(hThread);
    EXPECT_TRUE(user.bDone) << "a control the user needed was missing or disabled";
    EXPECT_EQ(IDOK, lResult);
    const JobSettings* pOut = reinterpret_cast<const JobSettings*>(out.data());
    EXPECT_EQ(300, pOut->dm.dmPrintQuality);
    EXPECT_EQ(1, pOut->priv.sTonerSave);
    EXPECT_EQ(DUPLEX_ON | 2, pOut->priv.wDuplexFlags & (DUPLEX_ON | DUPLEX_BINDING_MASK));
    EXPECT_EQ(DMDUP_HORIZONTAL, pOut->dm.dmDuplex);
    EXPECT_EQ(BINDING_OFFSET_ON, pOut->priv.bBindingFlags & (BINDING_OFFSET_ON | BINDING_IN_INCHES));
    EXPECT_EQ(125, pOut->priv.sBindingOffset);
    RemoveTestPrinter(&printer);
    FreeLibrary(hDriver);
}

}  // namespace
