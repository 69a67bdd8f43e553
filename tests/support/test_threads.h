// Runs a piece of a test on several threads at once. The Windows builds use
// the system's threads: their C++ runtime has no std::thread (it is built
// for the Win32 thread model, so the shipped DLLs need nothing newer than
// the oldest supported Windows).
#pragma once

#include <functional>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <thread>
#endif

#ifdef _WIN32
struct TestThreadStart {
    const std::function<void(int)>* pfn;
    int iThread;
};

inline DWORD WINAPI TestThreadMain(void* pv)
{
    const TestThreadStart* pStart = static_cast<const TestThreadStart*>(pv);
    (*pStart->pfn)(pStart->iThread);
    return 0;
}
#endif

// Calls fn(0) .. fn(cThreads - 1), each on a thread of its own, and returns
// when all have ended. FALSE when a thread could not be started (the ones
// started are still waited for).
inline bool RunOnThreads(int cThreads, const std::function<void(int)>& fn)
{
#ifdef _WIN32
    std::vector<TestThreadStart> starts(static_cast<size_t>(cThreads));
    std::vector<HANDLE> handles;
    bool bAll = true;
    for (int t = 0; t < cThreads; ++t) {
        starts[static_cast<size_t>(t)] = {&fn, t};
        HANDLE h = CreateThread(nullptr, 0, TestThreadMain, &starts[static_cast<size_t>(t)], 0, nullptr);
        if (!h) {
            bAll = false;
            continue;
        }
        handles.push_back(h);
    }
    for (HANDLE h : handles) {
        WaitForSingleObject(h, INFINITE);
        CloseHandle(h);
    }
    return bAll;
#else
    std::vector<std::thread> threads;
    for (int t = 0; t < cThreads; ++t)
        threads.emplace_back([&fn, t] { fn(t); });
    for (std::thread& th : threads)
        th.join();
    return true;
#endif
}
