# The third-party packages, found once for the whole tree so that every area can link what it
# includes (cmake/area_edges.txt names which area may use which).
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(Qt6 REQUIRED COMPONENTS Gui Widgets)
find_package(ZLIB REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(Freetype REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(LUA52 REQUIRED IMPORTED_TARGET GLOBAL lua5.2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET GLOBAL epoxy)
pkg_check_modules(LIBDW REQUIRED IMPORTED_TARGET GLOBAL libdw)
