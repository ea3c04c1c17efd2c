# The demo campaign "Dm": its definition "Campaigns/Dm/missions.dat" (UTF-16, made by
# kelm_mkutf16 from data/campaigns/Dm/missions.txt), its missions under "Missions/__Dm/<map>/"
# (the first two on the demo map with scripts and texts of their own, the last a copy of the
# built demo mission), its sequence scripts under "Videos/", and the campaign screen's tree
# pieces under "Interface/camp/Dm/tree/" (drawn by make_tree.py). All go into data5
# (KELM_MISSION_FILES).
set(campaign_src ${CMAKE_CURRENT_SOURCE_DIR}/campaigns/Dm)
set(campaign_out ${CMAKE_CURRENT_BINARY_DIR}/campaigns/Dm)
add_custom_command(OUTPUT ${campaign_out}/missions.dat
  COMMAND ${CMAKE_COMMAND} -E make_directory ${campaign_out}
  COMMAND kelm_mkutf16 ${campaign_src}/missions.txt ${campaign_out}/missions.dat
  DEPENDS kelm_mkutf16 ${campaign_src}/missions.txt
  COMMENT "Building the demo campaign's definition"
  VERBATIM)
list(APPEND KELM_MISSION_FILES Campaigns/Dm/missions.dat ${campaign_out}/missions.dat)
set(mission_files description.txt map.bin2 nodes.bin code.bin main.src)
foreach(map 01 02)
  # The demo map beside the mission's own script and description (which names its place in the
  # campaign), built as one mission.
  set(stage ${campaign_out}/src/${map})
  set(built ${campaign_out}/${map})
  set(built_files)
  foreach(file IN LISTS mission_files)
    list(APPEND built_files ${built}/${file})
    list(APPEND KELM_MISSION_FILES Missions/__Dm/${map}/${file} ${built}/${file})
  endforeach()
  add_custom_command(OUTPUT ${built_files}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${stage}
    COMMAND ${CMAKE_COMMAND} -E copy ${mission_src}/map.txt ${campaign_src}/${map}/description.txt
            ${campaign_src}/${map}/main.src ${stage}
    COMMAND kelm_mkmission ${KELM_GAME_DIR} ${stage} ${built} +main
    DEPENDS kelm_mkmission ${KELM_GAME_DIR}/Data1.qvp ${mission_src}/map.txt
            ${campaign_src}/${map}/description.txt ${campaign_src}/${map}/main.src
    COMMENT "Building the demo campaign's mission ${map}"
    VERBATIM)
  list(APPEND KELM_MISSION_FILES Missions/__Dm/${map}/Texts.txt ${campaign_src}/${map}/Texts.txt)
endforeach()
foreach(file IN LISTS mission_files)
  list(APPEND KELM_MISSION_FILES Missions/__Dm/03/${file} ${mission_out}/${file})
endforeach()
list(APPEND KELM_MISSION_FILES Missions/__Dm/03/Texts.txt ${mission_src}/Texts.txt)
foreach(seq dm02.seq dmend.seq)
  list(APPEND KELM_MISSION_FILES Videos/${seq} ${campaign_src}/${seq})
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
