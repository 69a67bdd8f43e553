set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(DRV_TRIPLE i686-w64-mingw32)
# The compilers of the Win32 thread model: the other model's thread library
# (winpthread) would be linked into the DLLs and import functions that XP
# (GetTickCount64) or Windows 2000 (AddVectoredExceptionHandler) lacks.
# Its C++ runtime has no std::thread or std::mutex; the product needs neither.
set(CMAKE_C_COMPILER ${DRV_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${DRV_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${DRV_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${DRV_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run-x86.sh)
# Windows keeps the x86 stack 4-byte aligned (threads the system starts, the
# callers of exported functions), while GCC assumes 16 bytes and spills SSE
# registers with aligned moves (the description reader's folding CRC):
# functions that need the alignment make it themselves.
set(CMAKE_C_FLAGS_INIT "-mincoming-stack-boundary=2")
set(CMAKE_CXX_FLAGS_INIT "-mincoming-stack-boundary=2")
