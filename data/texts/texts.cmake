# The language table of the demo data: kelm_mktexts turns the readable English.txt into
# texts.bin, which the packing puts into the base archive as "Texts\texts.bin".
set(KELM_TEXTS_BIN ${CMAKE_CURRENT_BINARY_DIR}/texts/texts.bin)
add_custom_command(
  OUTPUT ${KELM_TEXTS_BIN}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/texts
  COMMAND kelm_mktexts ${CMAKE_CURRENT_LIST_DIR}/English.txt ${KELM_TEXTS_BIN}
  DEPENDS kelm_mktexts ${CMAKE_CURRENT_LIST_DIR}/English.txt
  COMMENT "Building the language table Texts/texts.bin"
  VERBATIM)
