// Test programs that link the driver's code: the module is initialised once
// for the whole program, as the loader does for the DLL (and the common
// controls the pages' templates use are registered). Including this header
// is all it takes; the environment is registered once however many files of
// the program include it.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include "core/module.h"

class InProcessModule : public ::testing::Environment {
public:
    void SetUp() override
    {
        InitCommonControls();
        DllInitialize(GetModuleHandleW(nullptr), DLL_PROCESS_ATTACH, nullptr);
    }
    void TearDown() override { DllInitialize(GetModuleHandleW(nullptr), DLL_PROCESS_DETACH, nullptr); }
};

inline ::testing::Environment* const g_pInProcessModule =
    ::testing::AddGlobalTestEnvironment(new InProcessModule);
