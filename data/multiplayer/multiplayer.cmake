# The demo multiplayer maps' game type descriptions: kelm_mkutf16 turns each UTF-8 source
# <map>/MultiDesc<type>.txt into the UTF-16 file "missions\_multiplayer\<map>\MultiDesc<type>.wri"
# of the base archive (what the map-list library lists for the server manager).
# The sources end their lines with CR LF, as the game's ".wri" files do (a line feed alone ends
# no line there). KELM_MULTIPLAYER_FILES lists archive path and built file pairs for kelm_pack_archive's GENERATED.
set(KELM_MULTIPLAYER_FILES)
file(GLOB multiplayer_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*/MultiDesc*.txt)
foreach(source IN LISTS multiplayer_sources)
  get_filename_component(map_dir ${source} DIRECTORY)
  get_filename_component(map ${map_dir} NAME)
  get_filename_component(type ${source} NAME_WE)
  set(built ${CMAKE_CURRENT_BINARY_DIR}/multiplayer/${map}/${type}.wri)
  add_custom_command(
    OUTPUT ${built}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/multiplayer/${map}
    COMMAND kelm_mkutf16 ${source} ${built}
    DEPENDS kelm_mkutf16 ${source}
    COMMENT "Building the description ${map}/${type}.wri"
    VERBATIM)
  list(APPEND KELM_MULTIPLAYER_FILES missions/_multiplayer/${map}/${type}.wri ${built})
endforeach()
