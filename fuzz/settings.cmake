# libFuzzer targets of the job settings merge, one per family build.
# Included from fuzz/CMakeLists.txt under DRV_FUZZ.
foreach(lib drvsettings drvbuild_b)
  target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link)
endforeach()
foreach(build a b)
  set(t fuzz_jobsettings_${build})
  drv_fuzz_target(${t} ${CMAKE_CURRENT_LIST_DIR}/fuzz_jobsettings.cpp LIBS drvsettings drvppd drvbuild_${build}
                  SEEDS ${SEEDS}/jobsettings)
  target_compile_definitions(${t} PRIVATE DRV_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/settings/tests/fixtures/")
endforeach()
