# The demo face set, drawn by make_faces.py at build time: the face types "male", "female" and
# "ape" of the face archive (KELM_FACES_Data3) and the gallery "Gallery\demo.xgl" of the base
# archive (KELM_FACES_Data1), each a list of archive path and built file in pairs for
# kelm_pack_archive.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(script ${CMAKE_CURRENT_LIST_DIR}/make_faces.py)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${script})
execute_process(COMMAND ${Python3_EXECUTABLE} ${script} --list
                OUTPUT_VARIABLE face_files OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(face_out ${CMAKE_CURRENT_BINARY_DIR}/faces)
set(KELM_FACES_Data3)
set(KELM_FACES_Data1)
set(face_outputs)
foreach(file IN LISTS face_files)
  list(APPEND face_outputs ${face_out}/${file})
  string(REGEX REPLACE "^(Data[13])/(.*)$" "\\1;\\2" parts "${file}")
  list(GET parts 0 archive)
  list(GET parts 1 path)
  list(APPEND KELM_FACES_${archive} ${path} ${face_out}/${file})
endforeach()
add_custom_command(OUTPUT ${face_outputs}
  COMMAND ${Python3_EXECUTABLE} ${script} ${face_out}
  DEPENDS ${script}
  COMMENT "Drawing the demo face set"
  VERBATIM)
