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

# People: six facings x two steps, side colours on the tunic, and their shadows. The rules'
# people classes name these sets (one look per class for every nation and gender).
foreach(person u-m-sol u-m-eng u-m-mec u-m-sci a-m-noble apeman)
  kelm_sprite_set(people/${person}.gmz people/${person}.png 32 40
                  side=people/${person}-side.png unit)
  kelm_sprite_set(people/${person}.gms people/${person}-shadow.png 32 40)
endforeach()
kelm_sprite_set(people/tiger.gmz people/tiger.png 40 40 unit)
kelm_sprite_set(people/tiger.gms people/tiger-shadow.png 40 40)
# The vehicles the rules name: every chassis in six facings with its shadow ("vehicles\p-" +
# the chassis' SYMBOL), every wheel and track kind, and the engine, control and weapon of the demo
# mission's vehicles (combustion engine, computer control, machine gun on the light and medium
# chassis).
foreach(symbol ch_light ch_medium ch_heavy ch_siege ch_behemoth ch_beh_turret ch_mastodont)
  if(symbol STREQUAL "ch_light")
    set(size 56 44)
  elseif(symbol STREQUAL "ch_medium")
    set(size 64 50)
  elseif(symbol STREQUAL "ch_heavy")
    set(size 72 57)
  elseif(symbol STREQUAL "ch_siege")
    set(size 78 61)
  elseif(symbol STREQUAL "ch_behemoth")
    set(size 95 74)
  elseif(symbol STREQUAL "ch_beh_turret")
    set(size 67 52)
  else()
    set(size 89 70)
  endif()
  kelm_sprite_set(vehicles/p-${symbol}.gmz vehicles/p-${symbol}.png ${size}
                  side=vehicles/p-${symbol}-side.png)
  kelm_sprite_set(vehicles/p-${symbol}.gms vehicles/p-${symbol}-shadow.png ${size})
endforeach()
foreach(part wheel_small wheel_big track_light hover_pad e-ch_light-eng_comb c-ch_light-ctl_comp
        e-ch_medium-eng_comb c-ch_medium-ctl_comp wp_mgun)
  kelm_sprite_set(vehicles/${part}.gmz vehicles/${part}.png 56 44)
endforeach()
# The building kinds of buildings.txt, each drawn in one direction ("buildings\Us\b-" + IDENT +
# "\b-" + IDENT), and the building effects of buildings_efects.txt.
foreach(ident depot lab lab_adv factory ext_track solar bunker lab_basic wall)
  kelm_sprite_set(buildings/Us/b-${ident}/b-${ident}.gmz buildings/Us/b-${ident}.png 96 80
                  side=buildings/Us/b-${ident}-side.png)
  kelm_sprite_set(buildings/Us/b-${ident}/b-${ident}.gms buildings/Us/b-${ident}-shadow.png 96 80)
endforeach()
foreach(effect smoke_small smoke_big fire_small spark)
  kelm_sprite_set(buildings/efects/${effect}.gma buildings/efects/${effect}.png 16 16)
endforeach()
# The images of the scripted particle clouds the rules list, four frames each.
kelm_sprite_set(efects/spark.gma efects/spark.png 16 16)
kelm_sprite_set(efects/smoke.gma efects/smoke.png 16 16)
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

add_custom_target(kelm_sprites DEPENDS ${KELM_SPRITES_BUILT})
if(KELM_TESTS)
  # Every shipped sprite set reads back whole, with its palette where it needs one.
  add_test(NAME data_sprites_lint COMMAND kelm_mksprites --check ${KELM_SPRITES_BUILT})
endif()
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
