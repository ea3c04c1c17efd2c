# The demo mission's economy, seen through the runner's script log on standard error: side 1's
# factory builds its vehicle and the vehicle drives out, the laboratory completes its research and
# the collector's crate raises the base's cans; side 2's computer player registers side 1's scout
# near its land and its defend macro sends a unit at it, and after 40 seconds its attack macro
# takes its soldiers against side 1's base; its repair macro takes a hurt raider and a worker to
# heal it, and its withdraw macro pulls the raider back home. Two runs print the same digests and the same log, and
# a run loaded from the save made while the attack goes on prints what the run that never stopped
# prints after the save.
foreach(var RUNNER GAME ORDERS WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "demo_economy.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(n 1 2)
  execute_process(COMMAND ${RUNNER} demo --game ${GAME} --ticks 2000 --orders ${ORDERS}
                          --save-at 1500 s${n}.qvp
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
# The script logs ["cans", amount, tick], ["vehicle constructed", vehicle, factory, tick],
# ["research complete", technology, laboratory, tick], and of the computer player ["registered",
# registry, units, strength, tick] (event 32), ["defence takes", unit, tick] (event 33) and
# ["attack", macro, its units, tick] when the attack macro starts, ["repair takes", unit, tick]
# (event 51) and ["withdraw takes", unit, tick] (event 55).
foreach(expected
    "script: \\[\"cans\",33,1\\]"              # the vehicle's 17 cans paid from 50
    "script: \\[\"cans\",43,[0-9]+\\]"         # the collector's 10 cans from the crate
    "script: \\[\"vehicle constructed\",[0-9]+,2,[0-9]+\\]"
    "script: \\[\"research complete\",48,32,[0-9]+\\]"
    "script: \\[\"registered\",256,[1-9][0-9]*,[0-9]+,[0-9]+\\]"
    "script: \\[\"defence takes\",[0-9]+,[0-9]+\\]"
    "script: \\[\"repair takes\",[0-9]+,[0-9]+\\]"
    "script: \\[\"withdraw takes\",[0-9]+,[0-9]+\\]"
    "script: \\[\"attack\",[0-9]+,\\[[0-9]+(,[0-9]+)*\\],1400\\]"
    "script: \\[\"registered\",[0-9]+,[1-9][0-9]*,[0-9]+,1400\\]")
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
# The game loaded from the save at tick 1500 goes on as the run that never stopped.
execute_process(COMMAND ${RUNNER} demo --game ${GAME} --ticks 500 --orders ${ORDERS} --load s1.qvp
                WORKING_DIRECTORY ${WORK}
                OUTPUT_VARIABLE loaded ERROR_VARIABLE loadlog RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "loading failed (${rc}): ${loadlog}")
endif()
string(FIND "\n${out1}" "\n1501 " at)
if(at LESS 0)
  message(FATAL_ERROR "the run printed no line for tick 1501")
endif()
string(SUBSTRING "${out1}" ${at} -1 after)
if(NOT after STREQUAL loaded)
  message(FATAL_ERROR "the game loaded at tick 1500 went another way")
endif()
