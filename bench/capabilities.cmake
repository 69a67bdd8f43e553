# Benchmark of the capability entry point against the spooler queries it
# cannot avoid (windows-x64, run under wine). Included from bench/CMakeLists.txt.
if(DRV_BENCH AND DRV_WINDOWS)
  add_executable(bench_capabilities ${CMAKE_CURRENT_LIST_DIR}/bench_capabilities.cpp)
  target_include_directories(bench_capabilities PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(bench_capabilities PRIVATE drventry drvtest_printer drvsteps_none drvbuild_a)
endif()
