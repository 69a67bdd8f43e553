// The family's print processor, asked of a printer of wine's spooler.
#include "tools/companion_tools.h"

#include <gtest/gtest.h>
#include <winspool.h>

#include <vector>

#include "tests/support/test_printer.h"

namespace {

// Selects a print processor for the printer through level 2, as set-up does.
BOOL SelectPrintProcessor(HANDLE hPrinter, const wchar_t* pszProcessor)
{
    DWORD cb = 0;
    GetPrinterW(hPrinter, 2, nullptr, 0, &cb);
    std::vector<BYTE> buf(cb);
    if (!GetPrinterW(hPrinter, 2, buf.data(), cb, &cb))
        return FALSE;
    PRINTER_INFO_2W* pInfo = reinterpret_cast<PRINTER_INFO_2W*>(buf.data());
    pInfo->pPrintProcessor = const_cast<wchar_t*>(pszProcessor);
    pInfo->pDevMode = nullptr;
    pInfo->pSecurityDescriptor = nullptr;
    return SetPrinterW(hPrinter, 2, buf.data(), 0);
}

TEST(UsesOwnPrintProcessor, OnlyForTheFamilysProcessorInAnyCase)
{
    TestPrinterSetup setup = {};
    setup.pszDriverName = L"TARSEN VL-N700K";
    setup.pszDataFile = L"../../data/VLN700K.PPD";
    setup.pszNameStem = L"Tools";
    TestPrinter printer;
    ASSERT_TRUE(InstallTestPrinter(&setup, &printer)) << "printer not installed, error " << GetLastError();

    EXPECT_FALSE(UsesOwnPrintProcessor(printer.hPrinter)) << "winprint";

    // Wine registers a print processor without its file.
    wchar_t szFile[] = L"QVXPJPP.DLL";
    wchar_t szName[] = L"QVXPJ PRINT";
    AddPrintProcessorW(nullptr, nullptr, szFile, szName);
    if (SelectPrintProcessor(printer.hPrinter, L"qvxpj print"))
        EXPECT_TRUE(UsesOwnPrintProcessor(printer.hPrinter));
    else
        ADD_FAILURE() << "print processor not selected, error " << GetLastError();

    EXPECT_FALSE(UsesOwnPrintProcessor(nullptr));
    RemoveTestPrinter(&printer);
}

}  // namespace
