// The harness of the GUI tests that work a page or dialog against a test
// printer's context: one printer installed for a whole suite, a fresh
// context for each test, and a modal dialog run on the test's thread while
// a second thread works it like a user.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "core/printer_context.h"
#include "tests/support/test_printer.h"

// The model the suites' printers are installed as.
extern const wchar_t kSheetTestModel[];

// A suite derives its fixture from this one and calls InstallSuitePrinter
// from its own SetUpTestSuite. A fixture that needs more in SetUp or
// TearDown calls these first (ASSERT_NO_FATAL_FAILURE(SheetFixture::SetUp()))
// or, for TearDown, last.
class SheetFixture : public ::testing::Test {
protected:
    // Installs the suite's printer: the description file (a path from the
    // test's folder), the start of its name and its port (null: "FILE:").
    static void InstallSuitePrinter(const wchar_t* pszDataFile, const wchar_t* pszNameStem,
                                    const wchar_t* pszPort = nullptr);
    // Removes it after the suite's last test.
    static void TearDownTestSuite();

    // Opens a context of the suite's printer for a user who may change
    // the printer's settings.
    void SetUp() override;
    // Closes it.
    void TearDown() override;

    JobSettings& Job() { return m_pContext->jobSettings; }
    PrivateJobSettings& Priv() { return m_pContext->jobSettings.priv; }

    static TestPrinter s_printer;
    static BOOL s_bInstalled;
    PrinterContext* m_pContext = nullptr;
};

// Runs a modal dialog on this thread (runDialog shows it and returns its
// result) while a second thread waits for its window, titled pszTitle, and
// runs the script on it. A dialog the script leaves open is closed with
// idClose (0: the script always closes it). A test failure when no window
// with the title appeared.
INT_PTR SheetRunModal(const wchar_t* pszTitle, const std::function<INT_PTR()>& runDialog,
                      const std::function<void(HWND hDlg)>& script, int idClose);
