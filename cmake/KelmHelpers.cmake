# Each area folder is one static library: every .cpp below it, except its tests/ and fuzz/
# folders and any subfolder with a CMakeLists.txt of its own (a library of its own, such as
# platform/qt), belongs to it. Headers sit beside their sources and are included by their path
# from the source root ("core/archive/pak.h"). The filters read paths relative to the area, so a
# checkout that itself lies under a folder of such a name still builds.
#
# The libraries after the folder are the area's links: PUBLIC for those its headers include
# (whoever includes them needs them too), PRIVATE for those only its sources use; links given
# before either word are PUBLIC. cmake/area_edges.txt lists which links each area may have.
function(kelm_area_library target dir)
  set(links ${ARGN})
  if(links)
    list(GET links 0 first)
    if(NOT first MATCHES "^(PUBLIC|PRIVATE)$")
      list(PREPEND links PUBLIC)
    endif()
  endif()
  kelm_layering_record(${target} ${dir} library)
  file(GLOB_RECURSE relative_sources CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*.cpp)
  list(FILTER relative_sources EXCLUDE REGEX "(^|/)(tests|fuzz)/")
  file(GLOB_RECURSE own_libraries CONFIGURE_DEPENDS RELATIVE ${dir} ${dir}/*/CMakeLists.txt)
  set(elsewhere)
  foreach(own_list IN LISTS own_libraries)
    get_filename_component(own_dir ${own_list} DIRECTORY)
    foreach(source IN LISTS relative_sources)
      string(FIND "${source}" "${own_dir}/" at)
      if(at EQUAL 0)
        list(APPEND elsewhere ${source})
      endif()
    endforeach()
  endforeach()
  if(elsewhere)
    list(REMOVE_ITEM relative_sources ${elsewhere})
  endif()
  list(TRANSFORM relative_sources PREPEND ${dir}/ OUTPUT_VARIABLE sources)
  if(NOT sources)
    # An area without sources of its own links as a name that passes its links on.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    list(TRANSFORM links REPLACE "^(PUBLIC|PRIVATE)$" INTERFACE)
    target_link_libraries(${target} ${links})
    return()
  endif()
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} ${links})
  set_property(GLOBAL APPEND PROPERTY KELM_UNITY_TARGETS ${target})
endfunction()

# The options of a test program's own code, here and for the programs' tests made by hand.
function(kelm_test_code target)
  if(KELM_SANITIZE OR KELM_TSAN)
    # The sanitized builds check the areas at their own optimisation; the test code that drives
    # them needs no optimiser, and compiling it without one halves its share of the build.
    target_compile_options(${target} PRIVATE -O0)
  endif()
  if(KELM_FUZZ)
    # The fuzz targets link the areas' libraries, never the test code: it needs no coverage.
    target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
  endif()
endfunction()

# The options of a tool's Qt forms. The sanitized builds check them unoptimised, as they do the
# tests: their work is Qt's, which no sanitizer instruments, and the optimiser spends most of a
# form's compile on Qt's inline code (about three times as long as the rest of it).
function(kelm_forms_code target)
  if(KELM_SANITIZE OR KELM_TSAN)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# One test program per tests/ folder, its suites registered with CTest one by one when CTest
# starts (cmake/test_suites.cmake: a suite's cases run in one process). Tests run on
# SDL's dummy video driver (a display without a picture) unless the area sets
# KELM_TEST_VIDEODRIVER (offscreen: Mesa's software OpenGL with no X server).
function(kelm_area_tests target dir)
  if(NOT KELM_TEST_VIDEODRIVER)
    set(KELM_TEST_VIDEODRIVER dummy)
  endif()
  if(NOT KELM_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  kelm_test_code(${target})
  if(KELM_PRECOMPILED_TEST_HEADERS)
    # GoogleTest's header is half of a test source's time in clang's front end.
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
  endif()
  set_property(GLOBAL APPEND PROPERTY KELM_TEST_PROGRAMS ${target})
  set_property(GLOBAL APPEND PROPERTY KELM_UNITY_TARGETS ${target})
  kelm_layering_record(${target} ${dir} tests)
  target_link_libraries(${target} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  if(TARGET kelm_test_support)
    target_link_libraries(${target} PRIVATE kelm_test_support)
  endif()
  kelm_test_paths(${target} ${dir}/tests/data)
  # Listed again once the program or the listing script is newer than the list.
  set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  set(lister ${CMAKE_SOURCE_DIR}/cmake/test_suites.cmake)
  string(CONCAT suites_include
    "if(EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
    "  if(NOT EXISTS [==[${suites_file}]==] OR\n"
    "     NOT [==[${suites_file}]==] IS_NEWER_THAN [==[$<TARGET_FILE:${target}>]==] OR\n"
    "     NOT [==[${suites_file}]==] IS_NEWER_THAN [==[${lister}]==])\n"
    "    include([==[${lister}]==])\n"
    "    kelm_write_test_suites(PROGRAM ${target} EXECUTABLE [==[$<TARGET_FILE:${target}>]==]\n"
    "      WORKING_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==] LIST ${target}_TESTS\n"
    "      CTEST_FILE [==[${suites_file}]==])\n"
    "  endif()\n"
    "  include([==[${suites_file}]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake
       CONTENT "${suites_include}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES
               ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  # The environment is set on all of the program's tests by a file that CTest reads after their
  # list.
  # The sanitizers split their options at blanks unless a value is quoted, and the checkout may
  # lie in a folder whose path holds one. The address sanitizer is told not to track the dynamic
  # thread-local blocks of libraries loaded at run time: after the game's window came and went,
  # the OpenGL driver's left it a block with a bogus range, which crashed the leak check at exit
  # now and then. Our own thread-local data is static and is still scanned.
  set(environment
    "ASAN_OPTIONS=intercept_tls_get_addr=0"
    "LSAN_OPTIONS=suppressions=\"${CMAKE_SOURCE_DIR}/cmake/lsan_system_libraries.supp\""
    "SDL_VIDEODRIVER=${KELM_TEST_VIDEODRIVER}" "SDL_AUDIODRIVER=dummy" "ALSOFT_DRIVERS=null"
    "QT_QPA_PLATFORM=offscreen" "KELM_NO_DIALOGS=1")
  set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${environment_file}
    "if(${target}_TESTS)\n"
    "  set_tests_properties(\${${target}_TESTS} PROPERTIES ENVIRONMENT [==[${environment}]==])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()

# A libFuzzer target from one source file, built only with KELM_FUZZ.
function(kelm_fuzz_target target source)
  if(NOT KELM_FUZZ)
    return()
  endif()
  add_executable(${target} ${source})
  kelm_layering_record(${target} ${CMAKE_CURRENT_SOURCE_DIR} fuzz)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${target} PRIVATE ${ARGN})
  kelm_test_paths(${target} ${CMAKE_CURRENT_SOURCE_DIR}/tests/data)
  set_property(GLOBAL APPEND PROPERTY KELM_FUZZ_TARGETS ${target})
endfunction()

# Every target the tree's folders make, folder by folder from the source root, into `out`.
function(kelm_tree_targets out)
  set(targets)
  set(folders ${CMAKE_SOURCE_DIR})
  while(folders)
    list(POP_FRONT folders directory)
    get_property(made DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    get_property(below DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    list(APPEND targets ${made})
    list(APPEND folders ${below})
  endwhile()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The fuzzers' coverage (-fsanitize=fuzzer-no-link, on every compile of a KELM_FUZZ build) only
# guides a fuzz target through the code it links; elsewhere it makes the compile slower and the
# code bigger for nothing. The libraries (and the object libraries in them) that no fuzz target
# links are compiled without it: the programs, the editor's builds, the front end, the drawing.
# Called once every target exists.
function(kelm_fuzz_coverage_where_fuzzed)
  if(NOT KELM_FUZZ)
    return()
  endif()
  get_property(queue GLOBAL PROPERTY KELM_FUZZ_TARGETS)
  set(fuzzed)
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST fuzzed OR NOT TARGET ${current})
      continue()
    endif()
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
      continue()
    endif()
    list(APPEND fuzzed ${current})
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      get_target_property(sources ${current} SOURCES)
      foreach(source IN LISTS sources)
        if(source MATCHES "^\\$<TARGET_OBJECTS:([^>]+)>$")
          list(APPEND links ${CMAKE_MATCH_1})
        endif()
      endforeach()
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(public ${current} INTERFACE_LINK_LIBRARIES)
    if(public)
      list(APPEND links ${public})
    endif()
    foreach(link IN LISTS links)
      if(link MATCHES "^\\$<LINK_ONLY:([^>]+)>$")
        set(link ${CMAKE_MATCH_1})
      endif()
      if(NOT link MATCHES "^\\$<" AND TARGET ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  kelm_tree_targets(made)
  foreach(target IN LISTS made)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$"
       AND NOT target IN_LIST fuzzed)
      target_compile_options(${target} PRIVATE -fno-sanitize=fuzzer-no-link)
    endif()
  endforeach()
endfunction()

# Names, in a file beside the program `target` ("<program>.paths"), the folders its tests read at
# run time (platform/tests/support/test_paths.h): `data_dir`, its area's tests/data folder, and
# the game folder this build packs (or the one KELM_PREBUILT_GAME_DIR names). Compiled in, these
# absolute paths would make every test source miss the compiler cache once the checkout moves.
function(kelm_test_paths target data_dir)
  set(game ${CMAKE_BINARY_DIR}/game)
  if(KELM_PREBUILT_GAME_DIR)
    set(game ${KELM_PREBUILT_GAME_DIR})
  endif()
  file(GENERATE OUTPUT $<TARGET_FILE:${target}>.paths CONTENT "data=${data_dir}\ngame=${game}/\n")
  set_property(GLOBAL APPEND PROPERTY KELM_TEST_PATHS_PROGRAMS ${target})
endfunction()

# Every other program that links the simulation's test world (units/testing, which loads the demo
# rules from the game folder): the benchmarks and the test programs made by hand get the file too.
# Called once every target exists.
function(kelm_test_paths_for_test_world)
  if(NOT TARGET kelm_units_testing)
    return()
  endif()
  get_property(named GLOBAL PROPERTY KELM_TEST_PATHS_PROGRAMS)
  kelm_tree_targets(made)
  foreach(target IN LISTS made)
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "EXECUTABLE" OR target IN_LIST named)
      continue()
    endif()
    kelm_target_reaches(uses_world ${target} kelm_units_testing)
    if(uses_world)
      get_target_property(directory ${target} SOURCE_DIR)
      kelm_test_paths(${target} ${directory}/tests/data)
    endif()
  endforeach()
endfunction()

# Appends the address map (from the DWARF line tables) and the build stamp to a program after
# every link; TEST_BUILD marks the stamp as a test build's.
function(kelm_exe_map target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "TEST_BUILD" "" "")
  set(flags)
  if(arg_TEST_BUILD)
    set(flags --test-build)
  endif()
  add_dependencies(${target} kelm_exemap)
  # A changed tool relinks the program, so its map is made again.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:kelm_exemap>)
  # A sanitized build of the tool must not fail the link over what the DWARF library keeps.
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:kelm_exemap> $<TARGET_FILE:${target}> --source-root ${CMAKE_SOURCE_DIR} ${flags}
    VERBATIM)
endfunction()

# A program that draws nothing (a server, the headless runner, a command-line tool or library):
# it records a shared library as needed only when the code it holds calls into it, so the
# libraries that its areas' static libraries name for code it never pulls in (the window, OpenGL,
# the speakers, films, physics, Qt) stay out of it. The test "layering_drawless_programs"
# (cmake/check_drawless_programs.cmake) fails when one of them needs such a library all the same.
function(kelm_drawless_program target)
  target_link_options(${target} PRIVATE -Wl,--as-needed)
  set_property(GLOBAL APPEND PROPERTY KELM_DRAWLESS_PROGRAMS ${target})
endfunction()

# The layering test (cmake/check_layering.cmake) checks the links of every area library, test
# program and fuzz target against cmake/area_edges.txt; each is recorded here with its folder.
function(kelm_layering_record target dir role)
  set_property(GLOBAL APPEND PROPERTY KELM_LAYERING_TARGETS "${target}|${dir}|${role}")
endfunction()

# Writes the recorded targets' links to area_links.txt once every folder is configured, and adds
# the layering test that reads them.
function(kelm_layering_test)
  get_property(records GLOBAL PROPERTY KELM_LAYERING_TARGETS)
  set(content "")
  foreach(record IN LISTS records)
    string(REPLACE "|" ";" fields "${record}")
    list(GET fields 0 target)
    list(GET fields 1 dir)
    list(GET fields 2 role)
    if(NOT TARGET ${target})
      continue()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      set(links "")
    else()
      get_target_property(links ${target} LINK_LIBRARIES)
    endif()
    get_target_property(public_links ${target} INTERFACE_LINK_LIBRARIES)
    if(NOT links)
      set(links "")
    endif()
    # A link added from another folder carries that folder's marker ("::@(...)"), not a name.
    list(FILTER links EXCLUDE REGEX "^::@")
    if(NOT public_links)
      set(public_links "")
    endif()
    if(type STREQUAL "INTERFACE_LIBRARY")
      # A library without sources passes its links on; none of them is its own header's.
      set(links "${public_links}")
      set(public_links "")
    endif()
    file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${dir})
    list(JOIN links " " links)
    list(JOIN public_links " " public_links)
    string(APPEND content "${target}\t${folder}\t${role}\t${links}\t${public_links}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/area_links.txt "${content}")
  if(KELM_TESTS)
    add_test(NAME layering
             COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DLINKS=${CMAKE_BINARY_DIR}/area_links.txt
                     -P ${CMAKE_SOURCE_DIR}/cmake/check_layering.cmake)
    get_property(drawless GLOBAL PROPERTY KELM_DRAWLESS_PROGRAMS)
    set(drawless_files)
    foreach(program IN LISTS drawless)
      list(APPEND drawless_files $<TARGET_FILE:${program}>)
    endforeach()
    list(JOIN drawless_files "|" drawless_files)
    add_test(NAME layering_drawless_programs
             COMMAND ${CMAKE_COMMAND} "-DPROGRAMS=${drawless_files}"
                     -P ${CMAKE_SOURCE_DIR}/cmake/check_drawless_programs.cmake)
    add_test(NAME layering_drawless_check_names_every_library
             COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_SOURCE_DIR}/cmake/check_drawless_programs.cmake
                     -DPROGRAM=$<TARGET_FILE:kelmfull> "-DEXPECTED=libSDL2|libopenal|libQt6Gui|libepoxy"
                     -P ${CMAKE_SOURCE_DIR}/cmake/tests/drawless_test.cmake)
    # Only the programs' wiring files set hooks (scripts/check_hook_assignments.py).
    add_test(NAME layering_hook_assignments
             COMMAND python3 ${CMAKE_SOURCE_DIR}/scripts/check_hook_assignments.py ${CMAKE_SOURCE_DIR})
    add_test(NAME layering_hook_assignments_check_names_every_offence
             COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_SOURCE_DIR}/scripts/check_hook_assignments.py
                     -DFIXTURE=${CMAKE_SOURCE_DIR}/cmake/tests/hook_assignments
                     -P ${CMAKE_SOURCE_DIR}/cmake/tests/hook_assignments_test.cmake)
    add_test(NAME layering_check_names_every_offence
             COMMAND ${CMAKE_COMMAND} -DCHECK=${CMAKE_SOURCE_DIR}/cmake/check_layering.cmake
                     -DFIXTURE=${CMAKE_SOURCE_DIR}/cmake/tests/layering
                     -P ${CMAKE_SOURCE_DIR}/cmake/tests/layering_test.cmake)
  endif()
endfunction()

# Whether `source` tests the editor switch (KELM_EDITOR_BUILD), itself or through a header of the
# tree it includes (by its path from the source root or from its own folder), so that its
# compiled code may differ in the editor's build. A source that names the switch only in a comment
# counts too; the compile of a shared source proves the answer (see kelm_editor_variant).
function(kelm_tests_editor_switch out source)
  get_property(neutral GLOBAL PROPERTY KELM_SWITCH_NEUTRAL_FILES)
  set(queue ${source})
  set(seen)
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR current IN_LIST neutral)
      continue()
    endif()
    list(APPEND seen ${current})
    file(STRINGS ${current} lines
         REGEX "KELM_EDITOR_BUILD|^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    get_filename_component(folder ${current} DIRECTORY)
    foreach(line IN LISTS lines)
      if(line MATCHES "KELM_EDITOR_BUILD")
        set(found TRUE)
        break()
      endif()
      if(NOT line MATCHES "include[ \t]*[\"<]([^\">]+)[\">]")
        continue()
      endif()
      foreach(candidate ${folder}/${CMAKE_MATCH_1} ${CMAKE_SOURCE_DIR}/${CMAKE_MATCH_1})
        if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
          get_filename_component(candidate ${candidate} ABSOLUTE)
          list(APPEND queue ${candidate})
          break()
        endif()
      endforeach()
    endforeach()
    if(found)
      break()
    endif()
  endwhile()
  if(NOT found)
    # Everything this source reaches was read to its end without the switch.
    set_property(GLOBAL APPEND PROPERTY KELM_SWITCH_NEUTRAL_FILES ${seen})
  endif()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The editor build of an area library: the sources whose code the switch can change compiled
# again with KELM_EDITOR_BUILD (the editor's additions to the map records and its behaviour where
# it differs from the game's), as <target>_ed. Its links are the original's, with every library
# that has an editor build of its own replaced by that build, so that one program never mixes the
# two layouts. Built only for the programs that link it.
#
# The other sources compile once, into <target>_common, whose objects both builds take: a good
# part of the editor's areas (the network, the films, most of the front end) never sees the
# switch. They are compiled with the switch's name poisoned, so that one which comes to test it
# (a new include of a header that does) fails to compile instead of giving the editor the game's
# layout; configuring again sorts it among the sources compiled twice.
function(kelm_editor_variant target)
  set(variant ${target}_ed)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(switched)
  set(shared)
  foreach(source IN LISTS sources)
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
    kelm_tests_editor_switch(tests_switch ${path})
    if(tests_switch)
      list(APPEND switched ${path})
    else()
      list(APPEND shared ${path})
    endif()
  endforeach()
  if(shared)
    set(common ${target}_common)
    add_library(${common} OBJECT ${shared})
    foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS COMPILE_FEATURES
                     LINK_LIBRARIES POSITION_INDEPENDENT_CODE)
      get_target_property(value ${target} ${property})
      if(value)
        set_property(TARGET ${common} PROPERTY ${property} ${value})
      endif()
    endforeach()
    target_compile_options(${common} PRIVATE -include ${CMAKE_SOURCE_DIR}/cmake/editor_switch_poison.h)
    set_property(GLOBAL APPEND PROPERTY KELM_UNITY_TARGETS ${common})
    set_property(TARGET ${target} PROPERTY SOURCES ${switched} $<TARGET_OBJECTS:${common}>)
    list(APPEND switched $<TARGET_OBJECTS:${common}>)
  endif()
  add_library(${variant} STATIC EXCLUDE_FROM_ALL ${switched})
  target_include_directories(${variant} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_definitions(${variant} PUBLIC KELM_EDITOR_BUILD=1)
  get_property(variants GLOBAL PROPERTY KELM_EDITOR_VARIANTS)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(links ${target} ${property})
    if(NOT links)
      continue()
    endif()
    foreach(original IN LISTS variants)
      list(TRANSFORM links REPLACE "^${original}$" "${original}_ed")
      list(TRANSFORM links REPLACE "^\\$<LINK_ONLY:${original}>$" "$<LINK_ONLY:${original}_ed>")
    endforeach()
    set_property(TARGET ${variant} APPEND PROPERTY ${property} ${links})
  endforeach()
  set_property(GLOBAL APPEND PROPERTY KELM_EDITOR_VARIANTS ${target})
  set_property(GLOBAL APPEND PROPERTY KELM_UNITY_TARGETS ${variant})
  kelm_layering_record(${variant} ${source_dir} library)
endfunction()

# Whether `target` links `goal`, directly or through the libraries it links.
function(kelm_target_reaches out target goal)
  set(seen)
  set(queue ${target})
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    if(current STREQUAL goal)
      set(found TRUE)
      break()
    endif()
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(public ${current} INTERFACE_LINK_LIBRARIES)
    if(public)
      list(APPEND links ${public})
    endif()
    foreach(link IN LISTS links)
      if(NOT link MATCHES "^\\$<" AND TARGET ${link})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The map's answers to the unit state are set by the programs' wiring; the test programs of the
# areas above the map get them from a test environment (map/tests/environment); the editor's
# tests from the editor's start (WireKelmed). Called once every target exists.
function(kelm_link_map_hooks_testing)
  if(NOT TARGET kelm_map_hooks_testing)
    return()
  endif()
  get_property(programs GLOBAL PROPERTY KELM_TEST_PROGRAMS)
  foreach(program IN LISTS programs)
    kelm_target_reaches(editor_map ${program} kelm_map_ed)
    kelm_target_reaches(game_map ${program} kelm_map)
    if(game_map AND NOT editor_map)
      target_link_libraries(${program} PRIVATE kelm_map_hooks_testing)
    endif()
  endforeach()
endfunction()

# With KELM_UNITY_BUILD, the area libraries (and their editor builds) and the test programs
# compile their sources in batches of KELM_UNITY_BATCH, each batch one source that includes its
# members: the headers they share are parsed, and the inline code they share is compiled, once a
# batch. CMake's own unity build names the members by absolute path, so that a clone elsewhere
# misses the compiler cache; these batches name them from the source root, which every target
# here has among its include folders. Called once every target exists, after the editor builds
# took their sources. The sources listed in cmake/unity_alone.txt (each with its reason) compile
# on their own. A batch's sources see each other's globals. The clang builds' batches leave
# -Wshadow out; g++'s keep it, as its front-end pass in CI is the tree's -Wshadow check, so a local
# must not take the name of a global that a source of its batch declares either.
function(kelm_unity_batches)
  if(NOT KELM_UNITY_BUILD)
    return()
  endif()
  # Every library and program of the tree: the areas' (recorded as they are made) and those the
  # programs' folders make by hand.
  get_property(targets GLOBAL PROPERTY KELM_UNITY_TARGETS)
  kelm_tree_targets(made)
  list(APPEND targets ${made})
  list(REMOVE_DUPLICATES targets)
  file(STRINGS ${CMAKE_SOURCE_DIR}/cmake/unity_alone.txt alone_lines)
  set(alone)
  foreach(line IN LISTS alone_lines)
    if(line MATCHES "^([^ #\t]+)")
      list(APPEND alone ${CMAKE_MATCH_1})
    endif()
  endforeach()
  # The standard headers that most of the tree's sources include, directly or through its own
  # headers (KELM_PRECOMPILED_STANDARD_HEADERS).
  set(standard_headers <algorithm> <array> <atomic> <cctype> <cerrno> <chrono> <climits> <cmath>
      <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <deque> <exception> <filesystem>
      <fstream> <functional> <iterator> <limits> <map> <memory> <mutex> <optional> <set>
      <sstream> <stdexcept> <string> <string_view> <thread> <tuple> <unordered_map> <utility>
      <vector>)
  set(folder ${CMAKE_BINARY_DIR}/unity)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$")
      continue()
    endif()
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    set(kept)
    set(members)
    foreach(source IN LISTS sources)
      if(source MATCHES "^\\$<" OR NOT source MATCHES "\\.cpp$")
        list(APPEND kept ${source})
        continue()
      endif()
      get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${path})
      if(relative IN_LIST alone OR relative MATCHES "^\\.\\./")
        list(APPEND kept ${source})
      else()
        list(APPEND members ${relative})
      endif()
    endforeach()
    list(LENGTH members count)
    if(count LESS 2)
      continue()
    endif()
    list(SORT members)
    set(batches)
    set(batch 0)
    while(count GREATER 0)
      list(SUBLIST members 0 ${KELM_UNITY_BATCH} chosen)
      list(LENGTH chosen taken)
      list(REMOVE_AT members 0)
      if(taken GREATER 1)
        math(EXPR last "${taken} - 1")
        foreach(at RANGE 1 ${last})
          list(REMOVE_AT members 0)
        endforeach()
      endif()
      math(EXPR count "${count} - ${taken}")
      list(TRANSFORM chosen PREPEND "#include \"")
      list(TRANSFORM chosen APPEND "\"")
      list(JOIN chosen "\n" content)
      set(file ${folder}/${target}_${batch}.cpp)
      # Written only when it changed, so that configuring again rebuilds nothing.
      file(CONFIGURE OUTPUT ${file} CONTENT "${content}\n" @ONLY)
      if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        set_source_files_properties(${file} TARGET_DIRECTORY ${target} PROPERTIES
                                    COMPILE_OPTIONS -Wno-shadow)
      endif()
      list(APPEND batches ${file})
      math(EXPR batch "${batch} + 1")
    endwhile()
    set_property(TARGET ${target} PROPERTY SOURCES ${kept} ${batches})
    if(KELM_PRECOMPILED_STANDARD_HEADERS)
      # A target of one compile would make its header for nothing.
      set(compiles ${batches})
      list(FILTER kept INCLUDE REGEX "\\.cpp$")
      list(APPEND compiles ${kept})
      list(LENGTH compiles compiles)
      if(compiles GREATER 1)
        # And Qt's class headers that two or more of its sources include: the widget headers
        # weigh more than the standard ones.
        set(qt_headers)
        foreach(source IN LISTS sources)
          if(source MATCHES "\\.cpp$" AND NOT source MATCHES "^\\$<")
            get_filename_component(path ${source} ABSOLUTE BASE_DIR ${source_dir})
            if(EXISTS ${path})
              file(STRINGS ${path} included REGEX "^#include <Q[A-Za-z]+>$")
              list(APPEND qt_headers ${included})
            endif()
          endif()
        endforeach()
        set(seen_once)
        set(shared_qt_headers)
        foreach(line IN LISTS qt_headers)
          string(REGEX REPLACE "^#include " "" header "${line}")
          if(NOT header IN_LIST seen_once)
            list(APPEND seen_once ${header})
          elseif(NOT header IN_LIST shared_qt_headers)
            list(APPEND shared_qt_headers ${header})
          endif()
        endforeach()
        target_precompile_headers(${target} PRIVATE ${standard_headers} ${shared_qt_headers})
      endif()
    endif()
  endforeach()
endfunction()

# The seconds long tests take in the sanitized build, as their COST: CTest starts the costliest
# first, and without it a build folder with no record of earlier runs (CI's) starts them last, in
# the order they are declared, so a run on two cores ends with one long test running alone.
# Tests this build does not define are passed over.
#   kelm_test_costs(TEST SECONDS [TEST SECONDS ...])
function(kelm_test_costs)
  set(pairs ${ARGN})
  list(LENGTH pairs count)
  while(count GREATER 1)
    list(POP_FRONT pairs name cost)
    if(TEST ${name})
      set_tests_properties(${name} PROPERTIES COST ${cost})
    endif()
    list(LENGTH pairs count)
  endwhile()
endfunction()
