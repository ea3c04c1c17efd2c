# The demo game's fonts: kelm_mkfonts draws them from DejaVu Sans (Debian's fonts-dejavu-core)
# at build time. The interface's distance-field font goes in as "fonts\DejaVuSans.dff" and, for
# names asked with the interface's default extension, as "fonts\DejaVuSans.qvf" (the same data);
# the software text layer's bitmap font is the QVFONT2 file "fonts\ADMUI3Lg10x10". The fonts
# the program itself names (the GUI's default font and the Lua error console's title, text and
# buttons) are drawn under those names, the console's text from DejaVu Sans Mono.
find_file(KELM_DEJAVU_SANS DejaVuSans.ttf
          PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF NO_DEFAULT_PATH REQUIRED)
find_file(KELM_DEJAVU_SANS_MONO DejaVuSansMono.ttf
          PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF NO_DEFAULT_PATH REQUIRED)
set(KELM_FONT_DIR ${CMAKE_CURRENT_BINARY_DIR}/fonts CACHE INTERNAL "The demo fonts the build draws")
set(KELM_FONT_DFF ${KELM_FONT_DIR}/DejaVuSans.dff)
set(KELM_FONT_QVF ${KELM_FONT_DIR}/DejaVuSans.qvf)
set(KELM_FONT_QVFONT2 ${KELM_FONT_DIR}/ADMUI3Lg10x10)
set(KELM_FONT_TREBUCHET "${KELM_FONT_DIR}/Trebuchet MS_70_Fixed_16_2.DFF")
set(KELM_FONT_COURIER "${KELM_FONT_DIR}/Courier New_70_Fixed_16_2.DFF")
set(KELM_FONT_TAHOMA "${KELM_FONT_DIR}/Tahoma_70_Fixed_16_2.DFF")
# Archive name and built file of each font the program names.
set(KELM_FONT_PROGRAM_PAIRS
    "fonts/Trebuchet MS_70_Fixed_16_2.DFF" "${KELM_FONT_TREBUCHET}"
    "fonts/Courier New_70_Fixed_16_2.DFF" "${KELM_FONT_COURIER}"
    "fonts/Tahoma_70_Fixed_16_2.DFF" "${KELM_FONT_TAHOMA}")
add_custom_command(
  OUTPUT ${KELM_FONT_DFF} ${KELM_FONT_QVF} ${KELM_FONT_QVFONT2} ${KELM_FONT_TREBUCHET}
         ${KELM_FONT_COURIER} ${KELM_FONT_TAHOMA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELM_FONT_DIR}
  COMMAND kelm_mkfonts ${KELM_DEJAVU_SANS} 24 ${KELM_FONT_DFF}
  COMMAND kelm_mkfonts ${KELM_DEJAVU_SANS} 24 ${KELM_FONT_QVF}
  COMMAND kelm_mkfonts ${KELM_DEJAVU_SANS} 10 ${KELM_FONT_DIR}/small.dff ${KELM_FONT_QVFONT2}
  COMMAND kelm_mkfonts ${KELM_DEJAVU_SANS} 24 ${KELM_FONT_TREBUCHET}
  COMMAND kelm_mkfonts ${KELM_DEJAVU_SANS_MONO} 24 ${KELM_FONT_COURIER}
  COMMAND kelm_mkfonts ${KELM_DEJAVU_SANS} 24 ${KELM_FONT_TAHOMA}
  DEPENDS kelm_mkfonts ${KELM_DEJAVU_SANS} ${KELM_DEJAVU_SANS_MONO}
  COMMENT "Drawing the demo fonts"
  VERBATIM)
add_custom_target(kelm_demo_fonts DEPENDS ${KELM_FONT_DFF} ${KELM_FONT_QVF} ${KELM_FONT_QVFONT2}
                  ${KELM_FONT_TREBUCHET} ${KELM_FONT_COURIER} ${KELM_FONT_TAHOMA})
