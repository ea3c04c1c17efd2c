# The demo films, made at build time from the pictures kelm_mkvideos draws: the palette film, its
# subtitles, the character-cell film and its font picture (drawn from DejaVu Sans Mono) by our
# own writers, the Theora and AVI films by FFmpeg from the same pictures. They lie as
# loose files in the game folder's videos/ (the AVI reader, as the game's, opens films on disk).
set(video_out ${KELM_GAME_DIR}/videos)
set(video_src ${CMAKE_CURRENT_BINARY_DIR}/videos)
set(video_interface ${KELM_GAME_DIR}/interface/KGUI)
set(KELM_VIDEO_FILES ${video_out}/intro.prx ${video_out}/intro.wri ${video_out}/intro.ogv
                     ${video_out}/intro.avi ${video_out}/intro.frm ${video_interface}/ascii.png
                     ${video_interface}/ascii.bright)
add_custom_command(
  OUTPUT ${KELM_VIDEO_FILES} ${video_src}/intro.rgb
  COMMAND ${CMAKE_COMMAND} -E make_directory ${video_out} ${video_src} ${video_interface}
  COMMAND kelm_mkvideos ${video_out} ${video_src} ${video_interface} ${KELM_DEJAVU_SANS_MONO}
  COMMAND ${KELM_FFMPEG} -nostdin -y -loglevel error -f rawvideo -pix_fmt rgb24 -s 160x120 -r 25
          -i ${video_src}/intro.rgb -c:v libtheora -q:v 10 -bitexact ${video_out}/intro.ogv
  # The AVI film keeps its pictures exactly: uncompressed 24-bit frames.
  COMMAND ${KELM_FFMPEG} -nostdin -y -loglevel error -f rawvideo -pix_fmt rgb24 -s 160x120 -r 25
          -i ${video_src}/intro.rgb -c:v rawvideo -pix_fmt bgr24 -bitexact ${video_out}/intro.avi
  DEPENDS kelm_mkvideos
  COMMENT "Making the demo films"
  VERBATIM)
add_custom_target(kelm_data_videos DEPENDS ${KELM_VIDEO_FILES})
add_dependencies(kelm_data kelm_data_videos)
