# The demo mod "demo": the description file mods/demo.ini beside the game's archives and the mod
# archive mods/demo/mod.qvp, packed from mods/demo/mod with two built files that replace the
# game's: the language table (the game's English texts with the replacements of
# mods/demo/texts.txt) and the menu's logo, drawn green. KELM_DEMO_MOD_FILES lists archive path
# and built file in pairs for kelm_pack_archive.
set(demo_out ${CMAKE_CURRENT_BINARY_DIR}/mods/demo)
add_custom_command(
  OUTPUT ${demo_out}/texts.bin
  COMMAND ${CMAKE_COMMAND} -E make_directory ${demo_out}
  COMMAND kelm_mktexts ${CMAKE_CURRENT_SOURCE_DIR}/texts/English.txt ${demo_out}/texts.bin
          ${CMAKE_CURRENT_LIST_DIR}/demo/texts.txt
  DEPENDS kelm_mktexts ${CMAKE_CURRENT_SOURCE_DIR}/texts/English.txt
          ${CMAKE_CURRENT_LIST_DIR}/demo/texts.txt
  COMMENT "Building the demo mod's language table"
  VERBATIM)
add_custom_command(
  OUTPUT ${demo_out}/menu_logo.png
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/interface/make_logo.py 60 200 90
          ${demo_out}/menu_logo.png
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/interface/make_logo.py
  COMMENT "Making the demo mod's menu logo"
  VERBATIM)
add_custom_command(
  OUTPUT ${KELM_GAME_DIR}/mods/demo.ini
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELM_GAME_DIR}/mods
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/demo.ini ${KELM_GAME_DIR}/mods/demo.ini
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/demo.ini
  VERBATIM)
add_custom_target(kelm_data_demo_mod_ini DEPENDS ${KELM_GAME_DIR}/mods/demo.ini)
add_dependencies(kelm_data kelm_data_demo_mod_ini)
set(KELM_DEMO_MOD_FILES Texts/texts.bin ${demo_out}/texts.bin
    Interface/menu_logo.png ${demo_out}/menu_logo.png)
