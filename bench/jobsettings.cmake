# Benchmark of the job settings (defaults, merge, derivation) for one record.
# Included from bench/CMakeLists.txt.
if(DRV_BENCH AND NOT DRV_WINDOWS)
  add_executable(bench_jobsettings ${CMAKE_CURRENT_LIST_DIR}/bench_jobsettings.cpp)
  target_include_directories(bench_jobsettings PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(bench_jobsettings PRIVATE
    DRV_BENCH_FIXTURE="${CMAKE_SOURCE_DIR}/settings/tests/fixtures/full.ppd")
  target_link_libraries(bench_jobsettings PRIVATE drvsettings drvppd drvbuild_a)
endif()
