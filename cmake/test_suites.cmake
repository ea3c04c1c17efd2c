# Registers a test program's GoogleTest suites with CTest, one test a suite, when CTest starts
# (kelm_area_tests() in KelmHelpers.cmake includes the file that calls this). A suite's cases run
# in one process, each on its own fixture and reported by its own name: a process for each case
# would pay the sanitized program's start-up (loading its libraries, the leak check at exit)
# thousands of times, and it costs more than most cases do.
#
# The CTest file written holds a test "<program>.<suite>" for every suite (its cases through
# --gtest_filter), the list of their names in the variable LIST, and skips the test when all of
# its cases skipped; a suite whose cases partly skipped passes, its output naming the skipped.

function(kelm_write_test_suites)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "PROGRAM;EXECUTABLE;WORKING_DIR;LIST;CTEST_FILE" "")
  execute_process(COMMAND "${arg_EXECUTABLE}" --gtest_list_tests
                  WORKING_DIRECTORY "${arg_WORKING_DIR}" TIMEOUT 60
                  RESULT_VARIABLE result OUTPUT_VARIABLE listing ERROR_VARIABLE listing_errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${arg_EXECUTABLE} --gtest_list_tests failed (${result}):\n"
                        "${listing}${listing_errors}")
  endif()
  # The suites are the lines that do not start with a blank: "Suite." or "Prefix/Suite.", with a
  # comment after a typed suite's name; their cases follow, indented by two blanks.
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  # Skipped as a whole only when gtest's summary ends with every case skipped and nothing failed
  # after it.
  set(all_skipped
      "\\[  PASSED  \\] 0 tests\\.\n\\[  SKIPPED \\] [0-9]+ tests?, listed below:\n(\\[  SKIPPED \\] [^\n]*\n?)*$")
  set(script "")
  set(names)
  foreach(suite IN LISTS suites)
    set(name "${arg_PROGRAM}.${suite}")
    list(APPEND names "${name}")
    string(APPEND script
           "add_test([==[${name}]==] [==[${arg_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
           "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY "
           "[==[${arg_WORKING_DIR}]==] SKIP_REGULAR_EXPRESSION [==[${all_skipped}]==])\n")
  endforeach()
  string(APPEND script "set(${arg_LIST} [==[${names}]==])\n")
  file(WRITE "${arg_CTEST_FILE}" "${script}")
endfunction()
