# The layering check's own test: run over the small tree beside this file, whose table and files
# break it in each way it checks, it must fail and name every offence.
#   cmake -DCHECK=<check_layering.cmake> -DFIXTURE=<this folder>/layering -P layering_test.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${FIXTURE} -DTABLE=${FIXTURE}/area_edges.txt
          -DLINKS=${FIXTURE}/links.txt -P ${CHECK}
  RESULT_VARIABLE result ERROR_VARIABLE output OUTPUT_VARIABLE standard_output)
string(APPEND output "${standard_output}")
string(REGEX REPLACE "[ \t\r\n]+" " " output "${output}")
if(result EQUAL 0)
  message(FATAL_ERROR "The layering check passed a tree that breaks its table:\n${output}")
endif()
set(expected
  "area_edges.txt: middle uses top, which is not an area listed above it"
  "stray/: holds sources but has no line in area_edges.txt"
  "low/up.cpp: includes \"high/high.h\": low may not use high"
  "high/high.cpp: includes <png.h>: high may not use the package png"
  "kelm_low: links kelm_high: low may not use high"
  "kelm_low: the headers of low include zlib, so its link must be PUBLIC"
  "kelm_high: the sources of high include zlib, which kelm_high does not link"
  "low_tests: links Unknown::Thing, which is neither an area library nor a package of area_edges.txt"
  "area_edges.txt: top lists high, which none of its files includes and none of its targets links"
  "in 10 places")
foreach(line IN LISTS expected)
  string(FIND "${output}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "The layering check did not report \"${line}\":\n${output}")
  endif()
endforeach()
