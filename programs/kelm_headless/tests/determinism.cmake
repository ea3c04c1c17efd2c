# The determinism check of the demo mission, run by CTest:
#   1. two runs of RUNNER over TICKS ticks with the order file give the same digest lines;
#   2. a third run replaying the first run's order log gives them again;
#   3. the lines equal the committed golden file (scripts/regen_demo_digests.sh rewrites it when
#      a change of the simulation is meant).
foreach(var RUNNER GAME TICKS ORDERS GOLDEN WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "determinism.cmake needs -D${var}=...")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK})
function(run out log)
  set(args demo --game ${GAME} --ticks ${TICKS} ${ARGN})
  if(log)
    list(APPEND args --log ${log})
  endif()
  execute_process(COMMAND ${RUNNER} ${args} OUTPUT_FILE ${out} ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${RUNNER} ${args} failed (${rc}): ${err}")
  endif()
endfunction()
run(${WORK}/first.txt ${WORK}/orders.log --orders ${ORDERS})
run(${WORK}/second.txt "" --orders ${ORDERS})
run(${WORK}/replay.txt "" --replay ${WORK}/orders.log)
foreach(other second replay)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first.txt ${WORK}/${other}.txt
                  RESULT_VARIABLE differ)
  if(differ)
    message(FATAL_ERROR "the ${other} run's digests differ from the first run's (${WORK})")
  endif()
endforeach()
file(STRINGS ${WORK}/first.txt lines)
list(LENGTH lines count)
if(NOT count EQUAL TICKS)
  message(FATAL_ERROR "${count} digest lines for ${TICKS} ticks")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first.txt ${GOLDEN}
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "the digests differ from ${GOLDEN}: the simulation changed. If that is "
                      "meant, run scripts/regen_demo_digests.sh and commit the file.")
endif()
