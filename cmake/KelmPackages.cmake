# The third-party packages, found once for the whole tree so that every area can link what it
# includes (cmake/area_edges.txt names which area may use which).
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
# SDL's headers without its library, for the message boxes that load SDL only when they first show
# one: a program that draws nothing must not need SDL to start.
add_library(kelm_sdl2_headers INTERFACE)
target_include_directories(kelm_sdl2_headers INTERFACE $<TARGET_PROPERTY:SDL2::SDL2,INTERFACE_INCLUDE_DIRECTORIES>)
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LUA52 REQUIRED IMPORTED_TARGET GLOBAL lua5.2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET GLOBAL epoxy)
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET GLOBAL libdw)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET GLOBAL openal)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET GLOBAL vorbisfile)
# QScintilla, the SAIL editor's source control (Debian's Qt 6 build has no CMake package).
find_library(QSCINTILLA_LIBRARY NAMES qscintilla2_qt6 REQUIRED)
find_path(QSCINTILLA_INCLUDE_DIR NAMES Qsci/qsciscintilla.h PATH_SUFFIXES x86_64-linux-gnu/qt6 qt6 REQUIRED)
add_library(QScintilla::QScintilla UNKNOWN IMPORTED GLOBAL)
set_target_properties(QScintilla::QScintilla PROPERTIES IMPORTED_LOCATION ${QSCINTILLA_LIBRARY}
                      INTERFACE_INCLUDE_DIRECTORIES ${QSCINTILLA_INCLUDE_DIR}
                      INTERFACE_LINK_LIBRARIES Qt6::Widgets)
# SHA-256 for the updater's checks of what it downloads.
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET GLOBAL libcurl)
pkg_check_modules(MINIUPNPC REQUIRED IMPORTED_TARGET GLOBAL miniupnpc)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET GLOBAL libavformat libavcodec libswscale libavutil)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET GLOBAL bullet)
pkg_check_modules(THEORADEC REQUIRED IMPORTED_TARGET GLOBAL theoradec ogg)
# The FFmpeg program makes the demo films and the benchmarks' film at build time.
find_program(KELM_FFMPEG ffmpeg REQUIRED)
