# The demo music and voice exclamations, made at build time by make_music_voices.sh (sox, the
# Vorbis encoder oggenc and espeak-ng). KELM_SOUNDS_GENERATED lists, for the sound archive,
# pairs of an archive path and the built file.
set(sounds_dir ${CMAKE_CURRENT_BINARY_DIR}/sounds)
set(sounds_script ${CMAKE_CURRENT_SOURCE_DIR}/sounds/make_music_voices.sh)
set(KELM_SOUNDS_GENERATED)
set(sounds_outputs)
foreach(track Menu calm_fields azure_march azure_battle ember_battle)
  list(APPEND KELM_SOUNDS_GENERATED Hudba/${track}.wav ${sounds_dir}/Hudba/${track}.wav
       Music/${track}.ogg ${sounds_dir}/Music/${track}.ogg)
  list(APPEND sounds_outputs ${sounds_dir}/Hudba/${track}.wav ${sounds_dir}/Music/${track}.ogg)
endforeach()
foreach(voice voice_harlow voice_leila)
  foreach(kind SE GO AT NO OK FI UA HT ID CR EN SK FU)
    set(name Dialogs/Am/Exclamations/EX_${kind}-${voice}-1.wav)
    list(APPEND KELM_SOUNDS_GENERATED ${name} ${sounds_dir}/${name})
    list(APPEND sounds_outputs ${sounds_dir}/${name})
  endforeach()
endforeach()
add_custom_command(OUTPUT ${sounds_outputs}
  COMMAND bash ${sounds_script} ${sounds_dir}
  DEPENDS ${sounds_script}
  COMMENT "Making the demo music and voice exclamations"
  VERBATIM)
