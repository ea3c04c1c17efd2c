# The menu scene's 3D content: the level and the crate model written by kelm_mk3d, and their
# textures drawn by make_textures.py. KELM_SCENE3D_FILES lists archive path and built file in
# pairs for kelm_pack_archive.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(scene3d_out ${CMAKE_CURRENT_BINARY_DIR}/scene3d)
add_custom_command(
  OUTPUT ${scene3d_out}/menu.bsp ${scene3d_out}/crate.bmmf
  COMMAND ${CMAKE_COMMAND} -E make_directory ${scene3d_out}
  COMMAND kelm_mk3d ${scene3d_out}/menu.bsp ${scene3d_out}/crate.bmmf
  DEPENDS kelm_mk3d
  COMMENT "Making the menu scene's level and model"
  VERBATIM)
set(KELM_SCENE3D_FILES maps/menu.bsp ${scene3d_out}/menu.bsp models/crate.bmmf
                       ${scene3d_out}/crate.bmmf)
foreach(item "floor;materials/floor.png" "wall;materials/wall.png"
             "crate;Interface/textures/crate.png")
  list(GET item 0 kind)
  list(GET item 1 path)
  set(out ${scene3d_out}/${kind}.png)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${scene3d_out}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_textures.py ${kind} ${out}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_textures.py
    COMMENT "Making the menu scene's texture ${kind}.png"
    VERBATIM)
  list(APPEND KELM_SCENE3D_FILES ${path} ${out})
endforeach()
