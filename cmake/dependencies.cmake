# Debian 12 packages; packages.txt lists them for ./play and ./check.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
pkg_check_modules(GL REQUIRED IMPORTED_TARGET glesv2 egl)
pkg_check_modules(TEXT REQUIRED IMPORTED_TARGET freetype2 harfbuzz fribidi)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(THRIFT REQUIRED IMPORTED_TARGET thrift)
pkg_check_modules(WIRE REQUIRED IMPORTED_TARGET liblz4 libcrypto libssl libenet libcurl)
pkg_check_modules(DATA REQUIRED IMPORTED_TARGET yaml-cpp pugixml fmt)
pkg_check_modules(IMGUI IMPORTED_TARGET imgui)

# One interface target that carries every third-party library.
add_library(strevo_deps INTERFACE)
target_link_libraries(strevo_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::GL PkgConfig::TEXT PkgConfig::BULLET PkgConfig::OPENAL
  PkgConfig::THRIFT PkgConfig::WIRE PkgConfig::DATA glm::glm nlohmann_json::nlohmann_json
  CLI11::CLI11 Threads::Threads)
if(IMGUI_FOUND)
  target_link_libraries(strevo_deps INTERFACE PkgConfig::IMGUI)
endif()
target_include_directories(strevo_deps INTERFACE /usr/include/utf8cpp)
