# The demo skirmish played by its two computer players for 20000 ticks, seen through the script's
# log on standard error: both start buildings and bring in material from crates, vehicles leave a
# factory and join a player, and the two sides fight (units hurt and destroyed on both sides).
# Two runs print the same digests and the same log.
foreach(var RUNNER GAME WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "skirmish_demo.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(n 1 2)
  execute_process(COMMAND ${RUNNER} _skirmish_demo --game ${GAME} --ticks 20000
                  WORKING_DIRECTORY ${WORK}
                  OUTPUT_VARIABLE out${n} ERROR_VARIABLE log${n} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${n} failed (${rc}): ${log${n}}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2 OR NOT log1 STREQUAL log2)
  message(FATAL_ERROR "two runs differ")
endif()
file(WRITE ${WORK}/script.log "${log1}")
if(NOT out1 MATCHES "\n20000 [0-9-]+ [0-9]+ [0-9a-f]+\n?$")
  message(FATAL_ERROR "the run did not reach tick 20000:\n${out1}")
endif()
# The script logs ["building", side, kind, tick] when a construction starts, ["gathered", side,
# cans, tick] when a base's cans rise, ["vehicle added", side, group, count, tick] (event 49),
# ["hurt", side, kind, tick] and ["destroyed", side, kind, tick].
foreach(expected
    "script: \\[\"building\",1,3,[0-9]+\\]"      # side 1 starts its factory
    "script: \\[\"building\",2,3,[0-9]+\\]"      # and side 2 its own
    "script: \\[\"building\",1,27,[0-9]+\\]"     # and their power plants
    "script: \\[\"building\",2,27,[0-9]+\\]"
    "script: \\[\"gathered\",1,10,[0-9]+\\]"     # a crate of 10 cans brought in by each
    "script: \\[\"gathered\",2,10,[0-9]+\\]"
    "script: \\[\"vehicle added\",[12],1,1,[0-9]+\\]"
    "script: \\[\"destroyed\",1,[0-9]+,[0-9]+\\]"
    "script: \\[\"destroyed\",2,[0-9]+,[0-9]+\\]")
  if(NOT log1 MATCHES "${expected}")
    message(FATAL_ERROR "the script log lacks ${expected}:\n${log1}")
  endif()
endforeach()
