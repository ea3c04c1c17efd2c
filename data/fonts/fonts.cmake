# The demo game's fonts: kelm_mkfonts draws them from DejaVu Sans (Debian's fonts-dejavu-core)
# at build time. The interface's distance-field font goes in as "fonts\DejaVuSans.dff" and, for
# names asked with the interface's default extension, as "fonts\DejaVuSans.qvf" (the same data);
# the software text layer's bitmap font is the QVFONT2 file "fonts\ADMUI3Lg10x10".
find_file(KELM_DEJAVU_SANS DejaVuSans.ttf
          PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF NO_DEFAULT_PATH REQUIRED)
set(KELM_FONT_DIR ${CMAKE_CURRENT_BINARY_DIR}/fonts CACHE INTERNAL "The demo fonts the build draws")
set(KELM_FONT_DFF ${KELM_FONT_DIR}/DejaVuSans.dff)
set(KELM_FONT_QVF ${KELM_FONT_DIR}/DejaVuSans.qvf)
set(KELM_FONT_QVFONT2 ${KELM_FONT_DIR}/ADMUI3Lg10x10)
add_custom_command(
  OUTPUT ${KELM_FONT_DFF} ${KELM_FONT_QVF} ${KELM_FONT_QVFONT2}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KELM_FONT_DIR}
  COMMAND kelm_mkfonts ${KELM_DEJAVU_SANS} 24 ${KELM_FONT_DFF}
  COMMAND kelm_mkfonts ${KELM_DEJAVU_SANS} 24 ${KELM_FONT_QVF}
  COMMAND kelm_mkfonts ${KELM_DEJAVU_SANS} 10 ${KELM_FONT_DIR}/small.dff ${KELM_FONT_QVFONT2}
  DEPENDS kelm_mkfonts ${KELM_DEJAVU_SANS}
  COMMENT "Drawing the demo fonts"
  VERBATIM)
add_custom_target(kelm_demo_fonts DEPENDS ${KELM_FONT_DFF} ${KELM_FONT_QVF} ${KELM_FONT_QVFONT2})
