# The launcher's data in the game folder: its language file "kelm.qvsf" (from texts.txt) beside
# it, and its data folder "qvldata/" with the interface scripts, the fonts they use and the
# GUI's shaders.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(launcher_data ${KELM_GAME_DIR}/qvldata)
file(GLOB KELM_LAUNCHER_SCRIPTS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/launcher/lua/*.lua)
set(launcher_outputs ${KELM_GAME_DIR}/kelm.qvsf)
add_custom_command(OUTPUT ${KELM_GAME_DIR}/kelm.qvsf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELM_GAME_DIR}
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/launcher/make_qvsf.py
          ${CMAKE_CURRENT_SOURCE_DIR}/launcher/texts.txt ${KELM_GAME_DIR}/kelm.qvsf
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/launcher/make_qvsf.py ${CMAKE_CURRENT_SOURCE_DIR}/launcher/texts.txt
  VERBATIM)
foreach(script IN LISTS KELM_LAUNCHER_SCRIPTS)
  get_filename_component(name ${script} NAME)
  add_custom_command(OUTPUT ${launcher_data}/lua/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${launcher_data}/lua
    COMMAND ${CMAKE_COMMAND} -E copy ${script} ${launcher_data}/lua/${name}
    DEPENDS ${script} VERBATIM)
  list(APPEND launcher_outputs ${launcher_data}/lua/${name})
endforeach()
foreach(font IN ITEMS ${KELM_FONT_DFF} ${KELM_FONT_TREBUCHET})
  get_filename_component(name ${font} NAME)
  add_custom_command(OUTPUT "${launcher_data}/fonts/${name}"
    COMMAND ${CMAKE_COMMAND} -E make_directory ${launcher_data}/fonts
    COMMAND ${CMAKE_COMMAND} -E copy ${font} "${launcher_data}/fonts/${name}"
    DEPENDS ${font} VERBATIM)
  list(APPEND launcher_outputs "${launcher_data}/fonts/${name}")
endforeach()
# The GUI's shaders, as the game's first archive carries them.
file(GLOB KELM_LAUNCHER_SHADERS CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/Data1/shaders/*)
foreach(shader IN LISTS KELM_LAUNCHER_SHADERS)
  get_filename_component(name ${shader} NAME)
  add_custom_command(OUTPUT ${launcher_data}/shaders/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${launcher_data}/shaders
    COMMAND ${CMAKE_COMMAND} -E copy ${shader} ${launcher_data}/shaders/${name}
    DEPENDS ${shader} VERBATIM)
  list(APPEND launcher_outputs ${launcher_data}/shaders/${name})
endforeach()
add_custom_target(kelm_launcher_data DEPENDS ${launcher_outputs})
add_dependencies(kelm_launcher_data kelm_demo_fonts)
