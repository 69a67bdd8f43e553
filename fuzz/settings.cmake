# libFuzzer targets of the job settings merge, one per family build.
# Included from fuzz/CMakeLists.txt under DRV_FUZZ.
foreach(lib drvsettings drvbuild_b)
  target_compile_options(${lib} PRIVATE -fsanitize=fuzzer-no-link ${DRV_FUZZ_FLAGS})
endforeach()
foreach(build a b)
  set(t fuzz_jobsettings_${build})
  add_executable(${t} ${CMAKE_CURRENT_LIST_DIR}/fuzz_jobsettings.cpp)
  target_include_directories(${t} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${t} PRIVATE DRV_FIXTURE_DIR="${CMAKE_SOURCE_DIR}/tests/settings/fixtures/")
  target_compile_options(${t} PRIVATE -fsanitize=fuzzer ${DRV_FUZZ_FLAGS})
  target_link_options(${t} PRIVATE -fsanitize=fuzzer ${DRV_FUZZ_FLAGS})
  target_link_libraries(${t} PRIVATE drvsettings drvppd drvbuild_${build})
endforeach()
