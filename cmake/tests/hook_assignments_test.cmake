# The hook assignment check's own test: run over the small tree beside this file, whose library
# sets its own hooks twice and names them in ways that set nothing, whose program's main block
# sets one and whose census walks one of the library's two hook lists, it must fail and name
# exactly the three assignments (the test helpers, the tests and the program's wiring may set
# hooks) and the list no census walks.
#   cmake -DCHECK=<check_hook_assignments.py> -DFIXTURE=<this folder>/hook_assignments
#         -P hook_assignments_test.cmake
execute_process(COMMAND python3 ${CHECK} ${FIXTURE} RESULT_VARIABLE result OUTPUT_VARIABLE output
                ERROR_VARIABLE errors)
if(result EQUAL 0)
  message(FATAL_ERROR "The hook assignment check passed a tree that sets hooks outside its wiring:\n${output}")
endif()
set(expected
  "lib/hooks.cpp:12: sets the hook LibHooks.run outside a program's wiring\n"
  "lib/hooks.cpp:13: sets the hook LibSingle outside a program's wiring\n"
  "programs/tool/main.cpp:5: sets the hook LibSingle outside a program's wiring\n"
  "lib/hooks.h: its hook list KELM_LIB_HOOKS_SINGLE_HOOKS is walked by no program's census\n"
  "3 hook assignments outside the wiring files")
string(JOIN "" expected ${expected})
string(FIND "${output}" "${expected}" at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "The hook assignment check reported other than the three assignments and the list:\n"
                      "${output}${errors}")
endif()
