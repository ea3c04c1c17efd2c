# The drawless check's own test: run over a program that draws and plays (the game), it must fail
# and name the libraries it loads for that.
#   cmake -DCHECK=<check_drawless_programs.cmake> -DPROGRAM=<such a program>
#         -DEXPECTED=<library>|<library>|... -P drawless_test.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} "-DPROGRAMS=${PROGRAM}" -P ${CHECK}
  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE standard_output)
string(APPEND output "${standard_output}")
string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "The drawless check passed a program that draws:\n${output}")
endif()
get_filename_component(name "${PROGRAM}" NAME)
string(REPLACE "|" ";" expected "${EXPECTED}")
foreach(library IN LISTS expected)
  if(NOT output MATCHES "${name}: needs ${library}[-.]")
    message(FATAL_ERROR "The drawless check did not report ${library}:\n${output}")
  endif()
endforeach()
