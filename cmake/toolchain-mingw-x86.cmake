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
