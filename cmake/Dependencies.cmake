# Third-party libraries, all from Debian 12 packages (tools/install-deps.sh installs them).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
find_package(ZLIB REQUIRED)

pkg_check_modules(TINYXML2 REQUIRED IMPORTED_TARGET tinyxml2)
pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
find_path(UTHASH_INCLUDE_DIR uthash.h REQUIRED)

# The platform libraries behind the host stand-ins: the window and events (SDL2), the headless GL
# context (EGL), OpenGL ES 2, sound output (OpenAL Soft), audio files (libsndfile) and images
# (libpng, libturbojpeg); Xlib, to ask the X server what size a window really has (SDL reports the
# size it asked for). host/ links them PRIVATE, so their headers and include paths do not
# reach the engine, the game or the shell. The engine links GLESv2 (its GL function table) and
# OpenAL (its sound engines) itself.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(LIBPNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(TURBOJPEG REQUIRED IMPORTED_TARGET libturbojpeg)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(EXPAT REQUIRED IMPORTED_TARGET expat)

# Tests, benchmarks and fuzzers drive these libraries directly (fixtures written with libsndfile
# and libpng, hand-made SDL events, GL read-backs): they link this set themselves.
add_library(quorvel_platform_libraries INTERFACE)
target_link_libraries(quorvel_platform_libraries INTERFACE
  PkgConfig::SDL2 PkgConfig::EGL PkgConfig::GLESV2 PkgConfig::OPENAL PkgConfig::SNDFILE
  PkgConfig::LIBPNG PkgConfig::TURBOJPEG PkgConfig::TINYXML2 PkgConfig::CURL PkgConfig::EXPAT)

# Rigid-body physics of the game's scenes (Debian's 2.4.1, assertions kept: see game/physics/RZBox2D.h).
find_package(box2d REQUIRED)
