# The demo campaign "Dm": its definition "Campaigns/Dm/missions.dat" (UTF-16, made by
# kelm_mkutf16 from data/campaigns/Dm/missions.txt), its missions as copies of the built demo
# mission under "Missions/__Dm/<map>/", and the campaign screen's tree pieces under
# "Interface/camp/Dm/tree/" (drawn by make_tree.py). All go into data5 (KELM_MISSION_FILES).
set(campaign_src ${CMAKE_CURRENT_SOURCE_DIR}/campaigns/Dm)
set(campaign_out ${CMAKE_CURRENT_BINARY_DIR}/campaigns/Dm)
add_custom_command(OUTPUT ${campaign_out}/missions.dat
  COMMAND ${CMAKE_COMMAND} -E make_directory ${campaign_out}
  COMMAND kelm_mkutf16 ${campaign_src}/missions.txt ${campaign_out}/missions.dat
  DEPENDS kelm_mkutf16 ${campaign_src}/missions.txt
  COMMENT "Building the demo campaign's definition"
  VERBATIM)
list(APPEND KELM_MISSION_FILES Campaigns/Dm/missions.dat ${campaign_out}/missions.dat)
foreach(map 01 02 03)
  foreach(file description.txt map.bin2 nodes.bin code.bin main.src)
    list(APPEND KELM_MISSION_FILES Missions/__Dm/${map}/${file} ${mission_out}/${file})
  endforeach()
  list(APPEND KELM_MISSION_FILES Missions/__Dm/${map}/Texts.txt ${mission_src}/Texts.txt)
endforeach()
set(tree_pieces First Green Yellow Red Empty Act Shadow M1 M2 M3 Star V2 H2 T Ts LT LTs RT RTs
                question camera)
set(tree_out ${CMAKE_CURRENT_BINARY_DIR}/campaigns/tree)
set(tree_files)
foreach(piece IN LISTS tree_pieces)
  list(APPEND tree_files ${tree_out}/${piece}.png)
  list(APPEND KELM_MISSION_FILES Interface/camp/Dm/tree/${piece}.png ${tree_out}/${piece}.png)
endforeach()
add_custom_command(OUTPUT ${tree_files}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/make_tree.py ${tree_out}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_tree.py
  COMMENT "Drawing the campaign screen's tree pieces"
  VERBATIM)
