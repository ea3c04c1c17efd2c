# The split of the editor's builds of an area: which sources must be compiled again with the
# editor switch, and the poison that stops a shared source from testing it.
#   cmake -DHELPERS=<KelmHelpers.cmake> -DPOISON=<editor_switch_poison.h> -DFIXTURE=<folder>
#         -DCXX=<compiler> -P editor_switch_test.cmake
cmake_minimum_required(VERSION 3.25)
include(${HELPERS})
# The fixture stands for the source root: its headers are included by their path from it.
set(CMAKE_SOURCE_DIR ${FIXTURE})
# Source, then whether the switch reaches it. The neutral source comes first, so that the
# headers it leaves known as neutral are in place when a later source passes through them.
set(cases
  area/neutral.cpp FALSE
  area/direct.cpp TRUE
  area/through_header.cpp TRUE
  area/own_folder.cpp TRUE
  area/cycle_then_records.cpp TRUE)
set(failures "")
while(cases)
  list(POP_FRONT cases source expected)
  kelm_tests_editor_switch(found ${FIXTURE}/${source})
  if(NOT found STREQUAL expected)
    string(APPEND failures "${source}: the switch reaches it: ${found}, expected ${expected}\n")
  endif()
endwhile()

# A source the switch does not reach compiles with the poison; one that tests the switch, itself
# or through a header, fails, and for the poison.
set(cases area/neutral.cpp TRUE area/direct.cpp FALSE area/through_header.cpp FALSE)
while(cases)
  list(POP_FRONT cases source compiles)
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -include ${POISON} -I ${FIXTURE} ${FIXTURE}/${source}
    RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_QUIET)
  if(compiles AND NOT result EQUAL 0)
    string(APPEND failures "${source} does not compile with the poison:\n${output}\n")
  elseif(NOT compiles AND result EQUAL 0)
    string(APPEND failures "${source} compiles with the poison though it tests the switch\n")
  elseif(NOT compiles AND NOT output MATCHES "poison")
    string(APPEND failures "${source} fails for another reason than the poison:\n${output}\n")
  endif()
endwhile()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
