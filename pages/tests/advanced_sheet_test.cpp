// The Advanced page as applications reach it: DrvDocumentProperties of the
// driver DLL with a prompt, the sheet hosted by the property sheet host
// beside this program; the Print Quality, Duplex and Destination choices a
// user makes come back in the caller's record after OK.
#include <windows.h>
#include <winspool.h>

#include <string>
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

// The destination list's entry for a destination value (the low word of
// its item data); -1 when none.
int DestinationEntry(HWND hList, int16_t sDestination)
{
    int cEntries = int(SendMessageW(hList, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < cEntries; ++i)
        if (int16_t(LOWORD(SendMessageW(hList, CB_GETITEMDATA, i, 0))) == sDestination)
            return i;
    return -1;
}

// On the Advanced page: 300 dpi with toner save, then duplex flipped on the
// top edge with a binding offset, then the finisher with staples, and OK.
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
                   Click(hPage, IDC_DUP_MM) && SheetTypeText(GetDlgItem(hPage, IDC_DUP_OFFSET), L"12.5") &&
                   Click(hPage, IDC_ADV_PANEL_BUTTON_FIRST + 5);
    const int iFinisher = DestinationEntry(GetDlgItem(hPage, IDC_DEST_LIST), DEST_FINISHER);
    pUser->bDone = pUser->bDone && iFinisher >= 0 &&
                   SheetChooseListEntry(GetDlgItem(hPage, IDC_DEST_LIST), iFinisher) &&
                   Click(hPage, IDC_DEST_STAPLE);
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
    // The finisher installed, and the model's options file offering all six
    // panels (the Destination panel is the sixth button).
    DWORD dwAccessories = INSTALLED_FINISHER & 0x0020;
    ASSERT_EQ(ERROR_SUCCESS, SetPrinterDataW(printer.hPrinter, const_cast<wchar_t*>(L"ACC"), REG_DWORD,
                                             reinterpret_cast<BYTE*>(&dwAccessories), sizeof(dwAccessories)));
    wchar_t szDir[MAX_PATH];
    DWORD cb = 0;
    ASSERT_TRUE(GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(szDir), sizeof(szDir), &cb));
    // The model's own file, which the driver host's sample printer installs
    // there too: a copy of its text is put back afterwards.
    std::wstring options = std::wstring(szDir) + L"\\3\\VLN700KD.DAT";
    const std::wstring saved = options + L".saved";
    const BOOL bHadOptions = CopyFileW(options.c_str(), saved.c_str(), FALSE);
    ASSERT_TRUE(WritePrivateProfileStringW(L"ICONDLG", L"NUM", L"6", options.c_str()));
    for (const wchar_t* pszKey : {L"0", L"1", L"2", L"3", L"4", L"5"})
        WritePrivateProfileStringW(L"ICONDLG", pszKey, pszKey, options.c_str());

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
    EXPECT_EQ(DEST_FINISHER, pOut->priv.sDestination);
    EXPECT_EQ(1, pOut->priv.bStaple);
    if (bHadOptions)
        MoveFileExW(saved.c_str(), options.c_str(), MOVEFILE_REPLACE_EXISTING);
    else
        DeleteFileW(options.c_str());
    RemoveTestPrinter(&printer);
    FreeLibrary(hDriver);
}

}  // namespace
