# The building animation file of the demo data: kelm_mkbldanim turns the readable
# buildings_anim.txt into buildings_anim.bin, which the packing puts into the base archive as
# "data\gameinit\buildings_anim.bin".
set(KELM_BLDANIM_BIN ${CMAKE_CURRENT_BINARY_DIR}/rules/buildings_anim.bin)
add_custom_command(
  OUTPUT ${KELM_BLDANIM_BIN}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/rules
  COMMAND kelm_mkbldanim ${CMAKE_CURRENT_LIST_DIR}/buildings_anim.txt ${KELM_BLDANIM_BIN}
  DEPENDS kelm_mkbldanim ${CMAKE_CURRENT_LIST_DIR}/buildings_anim.txt
  COMMENT "Building the building animation file buildings_anim.bin"
  VERBATIM)
