# Shared build rules of the project.

if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  add_compile_options(-Wall -Wextra -Wno-unused-parameter)
endif()

if(DRV_WINDOWS)
  add_compile_definitions(UNICODE _UNICODE NOMINMAX _WIN32_WINNT=0x0501 WINVER=0x0501)
  # The C++ runtime and libgcc are linked in; only system DLLs are imported.
  add_link_options(-static -static-libgcc -static-libstdc++)
endif()

# Every test program of a Windows preset runs under wine in a prefix inside
# the build tree; the runner script creates it and keeps one wineserver alive.
set(DRV_WINEPREFIX ${CMAKE_BINARY_DIR}/wineprefix)

# drv_add_test(NAME name SOURCES ... LIBS ... [GUI])
# One test program, one CTest entry (GoogleTest inside).
function(drv_add_test)
  cmake_parse_arguments(T "GUI" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} gtest gtest_main)
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR})
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  if(DRV_WINDOWS)
    # DRV_WINE_MANAGED=0: the prefix's windows are unmanaged (see
    # cmake/wine-run.sh), for the tests and the programs they start alike.
    set_tests_properties(${T_NAME} PROPERTIES
      ENVIRONMENT "WINEPREFIX=${DRV_WINEPREFIX};WINEDEBUG=-all;DRV_TEST_BIN=${CMAKE_BINARY_DIR}/bin;DRV_WINE_MANAGED=0")
    if(T_GUI)
      # A sheet that stops answering ends its program, not the whole run.
      set_tests_properties(${T_NAME} PROPERTIES LABELS gui TIMEOUT 600)
    endif()
  endif()
endfunction()

# drv_product_library(target)
# Puts every object of a static library into both driver DLLs (linked whole,
# so that objects defining exported entry points are never left out). Call it
# for each library of product code; test-only code stays out.
function(drv_product_library target)
  set_property(GLOBAL APPEND PROPERTY DRV_PRODUCT_LIBS ${target})
endfunction()
