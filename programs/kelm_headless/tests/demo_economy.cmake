# The demo mission's economy, seen through the runner's script log on standard error: side 1's
# factory builds its vehicle and the vehicle drives out, the laboratory completes its research and
# the collector's crate raises the base's cans; two runs print the same digests and the same log.
foreach(var RUNNER GAME ORDERS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "demo_economy.cmake needs -D${var}=...")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK})
foreach(n 1 2)
  execute_process(COMMAND ${RUNNER} demo --game ${GAME} --ticks 2000 --orders ${ORDERS}
                  OUTPUT_VARIABLE out${n} ERROR_VARIABLE log${n} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "run ${n} failed (${rc}): ${log${n}}")
  endif()
endforeach()
if(NOT out1 STREQUAL out2 OR NOT log1 STREQUAL log2)
  message(FATAL_ERROR "two runs differ")
endif()
file(WRITE ${WORK}/script.log "${log1}")
# The script logs ["cans", amount, tick], ["vehicle constructed", vehicle, factory, tick] and
# ["research complete", technology, laboratory, tick].
foreach(expected
    "script: \\[\"cans\",33,1\\]"              # the vehicle's 17 cans paid from 50
    "script: \\[\"cans\",43,[0-9]+\\]"         # the collector's 10 cans from the crate
    "script: \\[\"vehicle constructed\",[0-9]+,2,[0-9]+\\]"
    "script: \\[\"research complete\",48,32,[0-9]+\\]")
  if(NOT log1 MATCHES "${expected}")
    message(FATAL_ERROR "the script log lacks ${expected}:\n${log1}")
  endif()
endforeach()
# The constructed vehicle is one more unit in the digest lines' unit count.
string(REGEX MATCH "\"vehicle constructed\",([0-9]+),2,([0-9]+)" _ "${log1}")
set(vehicle ${CMAKE_MATCH_1})
set(at ${CMAKE_MATCH_2})
string(REGEX MATCH "\n${at} [0-9-]+ ([0-9]+) " _ "\n${out1}")
set(after ${CMAKE_MATCH_1})
math(EXPR before_tick "${at} - 1")
string(REGEX MATCH "\n${before_tick} [0-9-]+ ([0-9]+) " _ "\n${out1}")
set(before ${CMAKE_MATCH_1})
math(EXPR grown "${after} - ${before}")
if(NOT grown EQUAL 1)
  message(FATAL_ERROR "the unit count went from ${before} to ${after} at tick ${at}, vehicle ${vehicle}")
endif()
