# Each area folder is one static library: every .cpp below it, except its tests/ and fuzz/
# folders, belongs to it. Headers sit beside their sources and are included by their path from
# the source root ("core/archive/pak.h"). The tests/ and fuzz/ filter reads paths relative to the
# area, so a checkout that itself lies under a folder of such a name still builds.
function(kelm_area_library target dir)
  file(GLOB_RECURSE relative_sources CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.cpp)
  list(FILTER relative_sources EXCLUDE REGEX "(^|/)(tests|fuzz)/")
  list(TRANSFORM relative_sources PREPEND ${dir}/ OUTPUT_VARIABLE sources)
  if(NOT sources)
    # An area whose first code has not arrived yet still links as a name.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARGN})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARGN})
endfunction()

# One test program per tests/ folder, its cases registered with CTest one by one.
function(kelm_area_tests target dir)
  if(NOT KELM_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  if(TARGET kelm_test_support)
    target_link_libraries(${target} PRIVATE kelm_test_support)
  endif()
  target_compile_definitions(${target} PRIVATE KELM_TEST_DATA_DIR="${dir}/tests/data")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;QT_QPA_PLATFORM=offscreen;KELM_NO_DIALOGS=1")
endfunction()

# A libFuzzer target from one source file, built only with KELM_FUZZ.
function(kelm_fuzz_target target source)
  if(NOT KELM_FUZZ)
    return()
  endif()
  add_executable(${target} ${source})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${target} PRIVATE ${ARGN})
endfunction()
