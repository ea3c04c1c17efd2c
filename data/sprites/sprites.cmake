# The demo sprite sets: kelm_mksprites turns each PNG sheet drawn by draw_sprites.py into a
# sprite set (and its ".p16" for the palette types) under the build tree; the packing puts them
# into the base archive at the paths given here. KELM_SPRITES_GENERATED collects the
# "<archive path> <built file>" pairs and KELM_SPRITES_BUILT the built sets for the check.
set(KELM_SPRITES_GENERATED)
set(KELM_SPRITES_BUILT)
set(KELM_SPRITES_OUT ${CMAKE_CURRENT_BINARY_DIR}/sprites)

# kelm_sprite_set(<archive path with extension> <sheet below data/sprites> <cell w> <cell h>
#                 [side=<mask below data/sprites>] [unit] [hair] [mammoth])
function(kelm_sprite_set path sheet cw ch)
  set(out ${KELM_SPRITES_OUT}/${path})
  set(args)
  set(deps ${CMAKE_CURRENT_LIST_DIR}/${sheet})
  foreach(word IN LISTS ARGN)
    if(word MATCHES "^side=(.*)$")
      list(APPEND args side=${CMAKE_CURRENT_LIST_DIR}/${CMAKE_MATCH_1})
      list(APPEND deps ${CMAKE_CURRENT_LIST_DIR}/${CMAKE_MATCH_1})
    else()
      list(APPEND args ${word})
    endif()
  endforeach()
  set(outputs ${out})
  set(generated ${path} ${out})
  if(path MATCHES "\\.gm[xz]$")
    string(REGEX REPLACE "\\.gm[xz]$" ".p16" pal_path ${path})
    list(APPEND outputs ${KELM_SPRITES_OUT}/${pal_path})
    list(APPEND generated ${pal_path} ${KELM_SPRITES_OUT}/${pal_path})
  endif()
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND kelm_mksprites ${out} ${CMAKE_CURRENT_LIST_DIR}/${sheet} ${cw} ${ch} ${args}
    DEPENDS kelm_mksprites ${deps}
    COMMENT "Building the sprite set ${path}"
    VERBATIM)
  set(KELM_SPRITES_GENERATED ${KELM_SPRITES_GENERATED} ${generated} PARENT_SCOPE)
  set(KELM_SPRITES_BUILT ${KELM_SPRITES_BUILT} ${out} PARENT_SCOPE)
endfunction()

# The units: draw_units.py draws the people, the tiger, the heads, every chassis with its
# wheels, engines, controls and weapons, the mastodon's rider, the building kinds with their
# phases, the blood pools, carried crates and the placeholder figure at build time, with the
# pictures' attachment points; `--list` names each set with its sheet and the tool's options.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(KELM_UNITS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/draw_units.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${KELM_UNITS_SCRIPT})
execute_process(COMMAND ${Python3_EXECUTABLE} ${KELM_UNITS_SCRIPT} --list
                OUTPUT_VARIABLE unit_sets OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(KELM_UNITS_SHEETS ${CMAKE_CURRENT_BINARY_DIR}/unit_sheets)
add_custom_command(
  OUTPUT ${KELM_UNITS_SHEETS}/stamp
  COMMAND ${Python3_EXECUTABLE} ${KELM_UNITS_SCRIPT} ${KELM_UNITS_SHEETS}
  DEPENDS ${KELM_UNITS_SCRIPT}
  COMMENT "Drawing the demo units' sprite sheets"
  VERBATIM)

# kelm_unit_sprite_set(<archive path> <sheet below the drawn folder> <cell w> <cell h>
#                      [side=<mask>] [points=<file>] [unit])
function(kelm_unit_sprite_set path sheet cw ch)
  set(out ${KELM_SPRITES_OUT}/${path})
  set(args)
  foreach(word IN LISTS ARGN)
    if(word MATCHES "^(side|points)=(.*)$")
      list(APPEND args ${CMAKE_MATCH_1}=${KELM_UNITS_SHEETS}/${CMAKE_MATCH_2})
    else()
      list(APPEND args ${word})
    endif()
  endforeach()
  set(outputs ${out})
  set(generated ${path} ${out})
  if(path MATCHES "\\.gm[xz]$")
    string(REGEX REPLACE "\\.gm[xz]$" ".p16" pal_path ${path})
    list(APPEND outputs ${KELM_SPRITES_OUT}/${pal_path})
    list(APPEND generated ${pal_path} ${KELM_SPRITES_OUT}/${pal_path})
  endif()
  get_filename_component(out_dir ${out} DIRECTORY)
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND kelm_mksprites ${out} ${KELM_UNITS_SHEETS}/${sheet} ${cw} ${ch} ${args}
    DEPENDS kelm_mksprites ${KELM_UNITS_SHEETS}/stamp
    COMMENT "Building the sprite set ${path}"
    VERBATIM)
  set(KELM_SPRITES_GENERATED ${KELM_SPRITES_GENERATED} ${generated} PARENT_SCOPE)
  set(KELM_SPRITES_BUILT ${KELM_SPRITES_BUILT} ${out} PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" unit_lines "${unit_sets}")
foreach(line IN LISTS unit_lines)
  string(REPLACE "|" ";" fields "${line}")
  kelm_unit_sprite_set(${fields})
endforeach()
# The building effects of buildings_efects.txt.
foreach(effect smoke_small smoke_big fire_small spark)
  kelm_sprite_set(buildings/efects/${effect}.gma buildings/efects/${effect}.png 16 16)
endforeach()
# The images of the scripted particle clouds the rules list, four frames each.
kelm_sprite_set(efects/spark.gma efects/spark.png 16 16)
kelm_sprite_set(efects/smoke.gma efects/smoke.png 16 16)
# The vehicles' smoke puffs of the three kinds, sixteen frames of a puff's life each.
kelm_sprite_set(efects/kour/kour1.gma efects/kour/kour1.png 16 16)
kelm_sprite_set(efects/kour/kour2.gma efects/kour/kour2.png 20 20)
kelm_sprite_set(efects/kour/kour3.gma efects/kour/kour3.png 24 24)
# The fire over a dying vehicle.
kelm_sprite_set(efects/ohen/plamen.gma efects/ohen/plamen.png 24 32)
# The rocket launcher's rocket in 72 directions, the explosions' fireballs the rules name and the
# laser beam's segments (three growth stages of the first and the other segments in every direction).
kelm_sprite_set(efects/missiles/projektil_w-u-rocket.gmz efects/missiles/projektil_w-u-rocket.png 16 16
                side=efects/missiles/projektil_w-u-rocket-side.png)
kelm_sprite_set(efects/explosions/expl_small.gma efects/explosions/expl_small.png 48 48)
kelm_sprite_set(efects/explosions/expl_big.gma efects/explosions/expl_big.png 64 64)
kelm_sprite_set(efects/lasers/lasseg_1.gma efects/lasers/lasseg_1.png 24 24)
# The default mouse cursor.
kelm_sprite_set(cursors/default.gmx cursors/default.png 24 24)
# The selection overlays: frames (22 for friends, 22 for enemies), the bars of people (20 pixels:
# health awake and asleep), vehicles (40: health, progress or oil, other fuel) and buildings (80:
# health, production), cargo boxes and another player's selection cross.
kelm_sprite_set(misc/selekce/ramecky.gmx misc/selekce/ramecky.png 68 48)
kelm_sprite_set(misc/selekce/hp_lidi.gmx misc/selekce/hp_lidi.png 24 6)
kelm_sprite_set(misc/selekce/hp_auta.gmx misc/selekce/hp_auta.png 44 6)
kelm_sprite_set(misc/selekce/hp_budovy.gmx misc/selekce/hp_budovy.png 84 6)
kelm_sprite_set(misc/selekce/naklad.gmx misc/selekce/naklad.png 4 4)
kelm_sprite_set(misc/selekce/partner.gmx misc/selekce/partner.png 12 12)
# The crates of the three kinds: six facings of five pictures, five crates down to one.
foreach(kind 1 2 3)
  kelm_sprite_set(misc/box${kind}.gmz misc/box${kind}.png 32 28)
endforeach()
# The map marks: the order-target markers (green, red, yellow), the waypoint flag, the map
# markers' symbols (the mine's sixteen states), the entrance mark and the placement ghosts of the
# building types in their six facings.
foreach(colour g r y)
  kelm_sprite_set(misc/kliknahex_${colour}.gma misc/kliknahex_${colour}.png 28 18)
endforeach()
kelm_sprite_set(misc/vlajka.gma misc/vlajka.png 16 40)
foreach(symbol sib ropa lab mech mina_remote exten teleportexit teleport power_0 power_1 power_2
        power_3 benzin area_0 area_1 area_2 area_3 area_4 auto remote weapon ape biodetect
        sibdetect)
  kelm_sprite_set(misc/loga/logo_${symbol}.gma misc/loga/logo_${symbol}.png 20 20)
endforeach()
kelm_sprite_set(misc/loga/logo_mina.gma misc/loga/logo_mina.png 16 12)
kelm_sprite_set(misc/b-enter.gmx misc/b-enter.png 28 18)
foreach(ident depot lab lab_adv factory ext_track solar bunker lab_basic wall turret)
  kelm_sprite_set(buildings/place/bld-${ident}.gmx buildings/place/bld-${ident}.png 80 64)
endforeach()

# The obstacles the environment rules name ("enviroment\" + ENVIROMENT_SYMBOL + "-" + the type's
# name): two swaying pines in four frames each, two boulders, and their shadows.
kelm_sprite_set(enviroment/env-Pine.gmz enviroment/env-Pine.png 48 72)
kelm_sprite_set(enviroment/env-Pine.gms enviroment/env-Pine-shadow.png 48 72)
kelm_sprite_set(enviroment/env-Boulder.gmz enviroment/env-Boulder.png 40 32)
kelm_sprite_set(enviroment/env-Boulder_shadow.gmz enviroment/env-Boulder_shadow.png 40 32)
kelm_sprite_set(enviroment/env-Boulder_shadow.gms enviroment/env-Boulder_shadow-shadow.png 40 32)
# The muzzle flashes the weapons' fire symbol names: 36 directions of a long, a short and a
# fading flame.
kelm_sprite_set(efects/fires/fire_gun.gma efects/fires/fire_gun.png 16 16)
# The craters explosions leave: a shell's (two pictures), a vehicle's (two), a small and a big
# building's.
kelm_sprite_set(efects/craters/craters_rocket.gma efects/craters/craters_rocket.png 24 16)
kelm_sprite_set(efects/craters/craters_car.gma efects/craters/craters_car.png 40 26)
kelm_sprite_set(efects/craters/craters_building_small.gma efects/craters/craters_building_small.png 56 36)
kelm_sprite_set(efects/craters/craters_building_big.gma efects/craters/craters_building_big.png 80 52)
# The grass of grass.txt ("grass\" + the picture name), each sixteen tufts from the thinnest to
# the thickest, standing on the cell's centre: two green kinds and their trampled look, dry grass
# and its trampled look, and the reeds.
foreach(name grass_g1 grass_g2 grass_g_tr grass_d1 grass_d_tr reed1)
  kelm_sprite_set(grass/${name}.gmz grass/${name}.png 48 56)
endforeach()

# Made after the last set, so that the target and the check take every one.
add_custom_target(kelm_sprites DEPENDS ${KELM_SPRITES_BUILT})
if(KELM_TESTS)
  # Every shipped sprite set reads back whole, with its palette where it needs one.
  add_test(NAME data_sprites_lint COMMAND kelm_mksprites --check ${KELM_SPRITES_BUILT})
  # The pictures the game recolours keep their own colours out of the ramps it fills: the
  # bodies' side and skin ramps (the tiger's first ramp takes its skin or its tamer's side), the
  # seven ramps of the heads and the falling bodies, the side ramp of the weapons, engines and
  # controls.
  set(body_sets)
  set(head_sets)
  foreach(body u-m-sol u-m-eng u-m-mec u-m-sci a-m-noble apeman)
    list(APPEND body_sets ${KELM_SPRITES_OUT}/people/${body}.p16)
    list(APPEND head_sets ${KELM_SPRITES_OUT}/people/${body}-fal.p16)
  endforeach()
  # The tiger, the mastodon's chassis (its first ramp takes its side's colour or its skin, the
  # second its skin) and the placeholder figure (side, skin and hair).
  list(APPEND body_sets ${KELM_SPRITES_OUT}/people/tiger.p16
       ${KELM_SPRITES_OUT}/vehicles/p-ch_mastodont.p16)
  list(APPEND head_sets ${KELM_SPRITES_OUT}/people/dummy_people.p16)
  foreach(sex m w)
    foreach(n RANGE 1 9)
      list(APPEND head_sets ${KELM_SPRITES_OUT}/people/${sex}-${n}head.p16)
    endforeach()
  endforeach()
  set(side_sets)
  foreach(weapon wp_mgun wp_rocket wp_laser wp_cargo wp_beh_gun wp_beh_rocket wp_beh_flak
          wp_beh_body wp_tusks)
    list(APPEND side_sets ${KELM_SPRITES_OUT}/vehicles/${weapon}.p16)
  endforeach()
  # The engines and controls of every chassis but the behemoth's and the mastodon's, and the
  # mastodon's rider, which the game fills like a vehicle's weapon.
  foreach(chassis ch_light ch_medium ch_heavy ch_siege ch_beh_turret)
    foreach(engine eng_comb eng_solar eng_kelm)
      list(APPEND side_sets ${KELM_SPRITES_OUT}/vehicles/e-${chassis}-${engine}.p16)
    endforeach()
    foreach(control ctl_man ctl_rem ctl_comp ctl_rider)
      list(APPEND side_sets ${KELM_SPRITES_OUT}/vehicles/c-${chassis}-${control}.p16)
    endforeach()
  endforeach()
  list(APPEND side_sets ${KELM_SPRITES_OUT}/vehicles/c-ch_mastodont-ctl_rider.p16)
  add_test(NAME data_sprites_side_ramps
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/side_ramp_test.py
                   --through 48 ${body_sets} --through 168 ${head_sets}
                   --through 24 ${side_sets})
endif()
