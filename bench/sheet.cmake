# Benchmark of the printing preferences against the Basic page's template
# alone in the property sheet host, and of the resources 1000 sheets leave
# behind (windows-x64, run under wine with a display). Included from
# bench/CMakeLists.txt.
if(DRV_BENCH AND DRV_WINDOWS)
  add_executable(bench_sheet ${CMAKE_CURRENT_LIST_DIR}/bench_sheet.cpp)
  target_include_directories(bench_sheet PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_sheet PRIVATE drvtest_printer drvtest_sheet drvbuild_a comctl32 user32 gdi32)
  add_dependencies(bench_sheet VLN7U03A VLN7L03A compstui)
endif()
