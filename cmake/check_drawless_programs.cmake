# The programs that draw nothing (kelm_drawless_program() in KelmHelpers.cmake) load none of the
# libraries that draw, play or simulate: the window and input (SDL2), OpenGL and its dispatch,
# the speakers (OpenAL), films (FFmpeg), physics (Bullet) and Qt. A server started on a machine
# without a display must not need them, and must not pay for loading them.
#
#   cmake -DPROGRAMS=<program>|<program>|... -P check_drawless_programs.cmake
#
# Every shared library a program loads, its own and those they load in turn (as ldd lists them),
# is checked; the test fails with one line per program and library.
cmake_minimum_required(VERSION 3.25)

find_program(LDD ldd REQUIRED)
set(forbidden "^lib(SDL2|GL|GLX|EGL|OpenGL|GLdispatch|epoxy|openal|av[a-z]+|swscale|swresample|Bullet[A-Za-z]*|LinearMath|Qt[0-9][A-Za-z]*)([-.]|$)")
string(REPLACE "|" ";" programs "${PROGRAMS}")
set(errors)
set(count 0)
foreach(program IN LISTS programs)
  if(NOT EXISTS "${program}")
    list(APPEND errors "${program}: does not exist (build it first)")
    continue()
  endif()
  execute_process(COMMAND ${LDD} "${program}" RESULT_VARIABLE result OUTPUT_VARIABLE listing
                  ERROR_VARIABLE listing_errors)
  if(NOT result EQUAL 0)
    list(APPEND errors "${program}: ldd failed: ${listing_errors}")
    continue()
  endif()
  math(EXPR count "${count} + 1")
  get_filename_component(name "${program}" NAME)
  string(REPLACE "\n" ";" lines "${listing}")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    string(REGEX REPLACE "[ \t].*" "" library "${line}")
    get_filename_component(library "${library}" NAME)
    if(library MATCHES "${forbidden}")
      list(APPEND errors "${name}: needs ${library}, a library that draws, plays or simulates")
    endif()
  endforeach()
endforeach()
if(errors)
  list(LENGTH errors error_count)
  list(JOIN errors "\n  " text)
  message(FATAL_ERROR "The programs that draw nothing load display libraries in ${error_count} places:\n  ${text}\n")
endif()
message(STATUS "Drawless programs: ${count} programs load no display, sound, film, physics or Qt library")
