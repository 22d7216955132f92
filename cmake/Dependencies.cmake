# Third-party libraries, all from Debian 12 packages (tools/install-deps.sh installs them).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)

pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)

find_path(UTHASH_INCLUDE_DIR uthash.h REQUIRED)

# Rigid-body physics of the game's scenes (Debian's 2.4.1, assertions kept: see game/physics/RZBox2D.h).
find_package(box2d REQUIRED)
