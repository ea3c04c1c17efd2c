# The demo mission: its sources (the text map, the SAIL script, the description) become the
# packed mission under Missions/demo/ in data5.qvp. kelm_mkmission reads the rules from the
# packed Data1, writes the map's binary form with its node file and compiles the script.
set(mission_src ${CMAKE_CURRENT_SOURCE_DIR}/missions/demo)
set(mission_out ${CMAKE_CURRENT_BINARY_DIR}/missions/demo)
set(mission_built)
set(KELM_MISSION_FILES)
foreach(file description.txt map.bin2 nodes.bin code.bin main.src)
  list(APPEND mission_built ${mission_out}/${file})
  list(APPEND KELM_MISSION_FILES Missions/demo/${file} ${mission_out}/${file})
endforeach()
add_custom_command(OUTPUT ${mission_built}
  COMMAND kelm_mkmission ${KELM_GAME_DIR} ${mission_src} ${mission_out} +main
  DEPENDS kelm_mkmission ${KELM_GAME_DIR}/Data1.qvp ${mission_src}/map.txt ${mission_src}/main.src
          ${mission_src}/description.txt
  COMMENT "Building the demo mission from data/missions/demo"
  VERBATIM)
set(KELM_DEMO_MISSION_DIR ${mission_out} CACHE INTERNAL "The built demo mission's files")
# The mission's text lines (title, briefing, place) are packed as they are.
list(APPEND KELM_MISSION_FILES Missions/demo/Texts.txt ${mission_src}/Texts.txt)

# The demo skirmish, Missions/_skirmish_demo/ in data5.qvp: its own map (make_map.py) and a script
# that sets two computer players to play it. Its name's "_skirmish" start makes it a skirmish.
set(skirmish_src ${CMAKE_CURRENT_SOURCE_DIR}/missions/_skirmish_demo)
set(skirmish_out ${CMAKE_CURRENT_BINARY_DIR}/missions/_skirmish_demo)
set(skirmish_built)
foreach(file description.txt map.bin2 nodes.bin code.bin main.src)
  list(APPEND skirmish_built ${skirmish_out}/${file})
  list(APPEND KELM_MISSION_FILES Missions/_skirmish_demo/${file} ${skirmish_out}/${file})
endforeach()
add_custom_command(OUTPUT ${skirmish_built}
  COMMAND kelm_mkmission ${KELM_GAME_DIR} ${skirmish_src} ${skirmish_out} +main
  DEPENDS kelm_mkmission ${KELM_GAME_DIR}/Data1.qvp ${skirmish_src}/map.txt
          ${skirmish_src}/main.src ${skirmish_src}/description.txt
  COMMENT "Building the demo skirmish from data/missions/_skirmish_demo"
  VERBATIM)
list(APPEND KELM_MISSION_FILES Missions/_skirmish_demo/Texts.txt ${skirmish_src}/Texts.txt)

# The demo map as a multiplayer map, Missions/_multiplayer/demo/ in data5.qvp: the built map, its
# mission description (the map, without a script) and its game type "Duel", whose description
# (MultiDescDuel.wri, UTF-16) kelm_mkutf16 makes from its UTF-8 source. The dedicated server's
# default game is this map.
set(multi_src ${CMAKE_CURRENT_SOURCE_DIR}/missions/_multiplayer/demo)
set(multi_desc ${CMAKE_CURRENT_BINARY_DIR}/missions/_multiplayer/demo/MultiDescDuel.wri)
add_custom_command(OUTPUT ${multi_desc}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/missions/_multiplayer/demo
  COMMAND kelm_mkutf16 ${multi_src}/MultiDescDuel.txt ${multi_desc}
  DEPENDS kelm_mkutf16 ${multi_src}/MultiDescDuel.txt
  COMMENT "Building the demo multiplayer map's description"
  VERBATIM)
list(APPEND KELM_MISSION_FILES Missions/_multiplayer/demo/MultiDescDuel.wri ${multi_desc}
     Missions/_multiplayer/demo/description.txt ${multi_src}/description.txt
     Missions/_multiplayer/demo/map.bin2 ${mission_out}/map.bin2
     Missions/_multiplayer/demo/nodes.bin ${mission_out}/nodes.bin)

# The demo map's painted ground: kelm_mkground turns the picture drawn by make_ground.py into the
# ground sector file the map names ("MAP_GBI", read as groundbi\demo.gbi). The map's ground
# animation lies as plain files under data5/groundanim/demo/.
set(ground_out ${CMAKE_CURRENT_BINARY_DIR}/missions/demo.gbi)
add_custom_command(OUTPUT ${ground_out}
  COMMAND kelm_mkground ${ground_out} ${mission_src}/ground.png
  DEPENDS kelm_mkground ${mission_src}/ground.png
  COMMENT "Building the demo map's ground sectors"
  VERBATIM)
list(APPEND KELM_MISSION_FILES groundbi/demo.gbi ${ground_out})

# The demo map's watched duel, Missions/_multiplayer/watch/ in data5.qvp: the demo's map with a
# script of its own (a counter naming the players, and the hosting player turned spectator), its
# counters (Counters.wri, UTF-16 from its UTF-8 source) and its game type "Duel". kelm_mkmission
# builds it from a folder that joins the demo's map text to the mission's own sources.
set(watch_src ${CMAKE_CURRENT_SOURCE_DIR}/missions/_multiplayer/watch)
set(watch_stage ${CMAKE_CURRENT_BINARY_DIR}/missions/watch_src)
set(watch_out ${CMAKE_CURRENT_BINARY_DIR}/missions/_multiplayer/watch)
set(watch_built)
foreach(file description.txt map.bin2 nodes.bin code.bin main.src)
  list(APPEND watch_built ${watch_out}/${file})
  list(APPEND KELM_MISSION_FILES Missions/_multiplayer/watch/${file} ${watch_out}/${file})
endforeach()
add_custom_command(OUTPUT ${watch_built}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${watch_stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${mission_src}/map.txt ${watch_src}/main.src
          ${watch_src}/description.txt ${watch_stage}
  COMMAND kelm_mkmission ${KELM_GAME_DIR} ${watch_stage} ${watch_out} +main
  DEPENDS kelm_mkmission ${KELM_GAME_DIR}/Data1.qvp ${mission_src}/map.txt ${watch_src}/main.src
          ${watch_src}/description.txt
  COMMENT "Building the watched duel from data/missions/_multiplayer/watch"
  VERBATIM)
foreach(wri MultiDescDuel Counters)
  add_custom_command(OUTPUT ${watch_out}/${wri}.wri
    COMMAND ${CMAKE_COMMAND} -E make_directory ${watch_out}
    COMMAND kelm_mkutf16 ${watch_src}/${wri}.txt ${watch_out}/${wri}.wri
    DEPENDS kelm_mkutf16 ${watch_src}/${wri}.txt
    COMMENT "Building the watched duel's ${wri}.wri"
    VERBATIM)
  list(APPEND KELM_MISSION_FILES Missions/_multiplayer/watch/${wri}.wri ${watch_out}/${wri}.wri)
endforeach()
list(APPEND KELM_MISSION_FILES Missions/_multiplayer/watch/Texts.txt ${watch_src}/Texts.txt)
