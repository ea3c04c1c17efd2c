# The save-game picture templates of the demo data (in the base archive as
# "Interface\SaveTemplate.tga", the saved game's thumbnail, and "Interface\SaveTemplate1024.tga",
# the Ctrl+F12 screenshot): black 16-bit TGA images the screenshots fill. KELM_SAVE_TEMPLATES
# lists archive path and built file in pairs for kelm_pack_archive.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KELM_SAVE_TEMPLATES)
foreach(item "SaveTemplate;256;192" "SaveTemplate1024;1024;768")
  list(GET item 0 name)
  list(GET item 1 width)
  list(GET item 2 height)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/interface/${name}.tga)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/interface
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_save_template.py ${width} ${height} ${out}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_save_template.py
    COMMENT "Making the save template ${name}.tga"
    VERBATIM)
  list(APPEND KELM_SAVE_TEMPLATES Interface/${name}.tga ${out})
endforeach()

# The demo mouse cursors (in the base archive as "Interface\sipka2.png", the arrow,
# "Interface\sipka_hodiny.png", the hourglass, and "Interface\sipka_dead.png"; the game tries
# the PNG before the TGA), added to the same list.
foreach(item "sipka2;arrow" "sipka_hodiny;wait" "sipka_dead;dead")
  list(GET item 0 name)
  list(GET item 1 kind)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/interface/${name}.png)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/interface
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_cursors.py ${kind} ${out}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_cursors.py
    COMMENT "Making the mouse cursor ${name}.png"
    VERBATIM)
  list(APPEND KELM_SAVE_TEMPLATES Interface/${name}.png ${out})
endforeach()

# The main menu's logo mark (in the base archive as "Interface\menu_logo.png"); the demo mod
# draws its own in another colour.
set(KELM_MENU_LOGO ${CMAKE_CURRENT_BINARY_DIR}/interface/menu_logo.png)
add_custom_command(
  OUTPUT ${KELM_MENU_LOGO}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_logo.py 232 140 32 ${KELM_MENU_LOGO}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_logo.py ${CMAKE_CURRENT_LIST_DIR}/png_out.py
  COMMENT "Making the menu logo menu_logo.png"
  VERBATIM)
list(APPEND KELM_SAVE_TEMPLATES Interface/menu_logo.png ${KELM_MENU_LOGO})

# The stand-in portrait of a unit whose picture the demo does not hold (in the base archive as
# "Interface\MissingFace.TGA").
set(out ${CMAKE_CURRENT_BINARY_DIR}/interface/MissingFace.TGA)
add_custom_command(
  OUTPUT ${out}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/interface
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_missing_face.py 80 ${out}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_missing_face.py
  COMMENT "Making the stand-in portrait MissingFace.TGA"
  VERBATIM)
list(APPEND KELM_SAVE_TEMPLATES Interface/MissingFace.TGA ${out})
# The command panel (in the base archive as "interface\CommButtons.dat", its pages and buttons,
# "Interface\commbuttons.png", its button pictures, and "Interface\Buttons.txt", the command
# icons' cells in those pictures), made from the game's own lists of commands and texts.
set(KELM_COMMBUTTONS ${CMAKE_CURRENT_BINARY_DIR}/interface/CommButtons.dat)
set(KELM_COMMAND_ICONS ${CMAKE_CURRENT_BINARY_DIR}/interface/Buttons.txt)
add_custom_command(
  OUTPUT ${KELM_COMMBUTTONS} ${KELM_COMMAND_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/interface
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_commbuttons.py
          ${CMAKE_SOURCE_DIR}/sail/world/game_ui_defs.h ${CMAKE_SOURCE_DIR}/sail/world/game_ui_defs.cpp
          ${CMAKE_SOURCE_DIR}/core/text/text_ids.h ${KELM_COMMBUTTONS} ${KELM_COMMAND_ICONS}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_commbuttons.py ${CMAKE_SOURCE_DIR}/sail/world/game_ui_defs.h
          ${CMAKE_SOURCE_DIR}/sail/world/game_ui_defs.cpp ${CMAKE_SOURCE_DIR}/core/text/text_ids.h
  COMMENT "Making the command panel's CommButtons.dat"
  VERBATIM)
list(APPEND KELM_SAVE_TEMPLATES Interface/CommButtons.dat ${KELM_COMMBUTTONS})
list(APPEND KELM_SAVE_TEMPLATES Interface/Buttons.txt ${KELM_COMMAND_ICONS})
set(KELM_COMMBUTTON_ICONS ${CMAKE_CURRENT_BINARY_DIR}/interface/commbuttons.png)
add_custom_command(
  OUTPUT ${KELM_COMMBUTTON_ICONS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/interface
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_commbutton_icons.py
          ${KELM_COMMBUTTON_ICONS}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_commbutton_icons.py ${CMAKE_CURRENT_LIST_DIR}/png_out.py
  COMMENT "Making the command panel's button pictures commbuttons.png"
  VERBATIM)
list(APPEND KELM_SAVE_TEMPLATES Interface/commbuttons.png ${KELM_COMMBUTTON_ICONS})
# The buildings' portraits ("Interface\Faces\<nation><picture>.png", named by the command icon
# table's building rows) and the nation backgrounds they are laid on ("editor\<us|ar|ru>_bud.png").
set(script ${CMAKE_CURRENT_LIST_DIR}/make_building_faces.py)
set(defs ${CMAKE_SOURCE_DIR}/sail/world/game_ui_defs.cpp)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script} ${defs})
execute_process(COMMAND ${Python3_EXECUTABLE} ${script} ${defs} --list
                OUTPUT_VARIABLE building_faces OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" building_faces "${building_faces}")
set(faces_out ${CMAKE_CURRENT_BINARY_DIR}/building_faces)
set(outputs)
foreach(path IN LISTS building_faces)
  list(APPEND outputs ${faces_out}/${path})
  list(APPEND KELM_SAVE_TEMPLATES ${path} ${faces_out}/${path})
endforeach()
add_custom_command(
  OUTPUT ${outputs}
  COMMAND ${Python3_EXECUTABLE} ${script} ${defs} ${faces_out}
  DEPENDS ${script} ${CMAKE_CURRENT_LIST_DIR}/png_out.py ${defs}
  COMMENT "Drawing the buildings' portraits"
  VERBATIM)
