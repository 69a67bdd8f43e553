// GoogleTest's start signal for the threads it runs, for the Windows builds:
// their C++ runtime (Win32 thread model) has no std::mutex or
// std::condition_variable, which GoogleTest's own version of this type uses.
// Every translation unit that sees GoogleTest's headers gets this file first
// (forced include, root CMakeLists.txt), with GTEST_HAS_NOTIFICATION_ set.
// The type's name and members are the ones GoogleTest calls.
#pragma once

#include <windows.h>

namespace testing {
namespace internal {

class Notification {
public:
    Notification() : m_hEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    ~Notification()
    {
        if (m_hEvent)
            CloseHandle(m_hEvent);
    }
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    // Lets every thread that waits, or will wait, go on.
    void Notify() { SetEvent(m_hEvent); }
    void WaitForNotification() { WaitForSingleObject(m_hEvent, INFINITE); }

private:
    HANDLE m_hEvent;  // manual reset: stays signalled once notified
};

}  // namespace internal
}  // namespace testing
