# The localised name tables of the demo data: kelm_mkutf16 turns each UTF-8 source in names/
# into the UTF-16 file the game reads, packed into the base archive as "data\gameinit\<Name>.wri".
# KELM_NAME_TABLES lists archive path and built file pairs for kelm_pack_archive's GENERATED.
set(KELM_NAME_TABLES)
foreach(table Exclamations TechNames BuildNames PeopleNames BonusNames VehicleNames)
  set(built ${CMAKE_CURRENT_BINARY_DIR}/rules/${table}.wri)
  add_custom_command(
    OUTPUT ${built}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/rules
    COMMAND kelm_mkutf16 ${CMAKE_CURRENT_LIST_DIR}/names/${table}.txt ${built}
    DEPENDS kelm_mkutf16 ${CMAKE_CURRENT_LIST_DIR}/names/${table}.txt
    COMMENT "Building the name table ${table}.wri"
    VERBATIM)
  list(APPEND KELM_NAME_TABLES data/gameinit/${table}.wri ${built})
endforeach()
