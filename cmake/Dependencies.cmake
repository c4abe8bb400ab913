# Every library the project uses, all from Debian 12's packages (scripts/setup
# installs them). Each is found once here and used through an imported target.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SDL2 REQUIRED)
find_package(SDL2_ttf REQUIRED)
find_package(SDL2_mixer REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(glm REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CLI11 REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(CURL REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
find_package(box2d REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc i18n)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

add_library(dep::epoxy ALIAS PkgConfig::EPOXY)
add_library(dep::bullet ALIAS PkgConfig::BULLET)

# stb is header-only; Debian puts it in /usr/include/stb.
add_library(dep_stb INTERFACE)
target_include_directories(dep_stb SYSTEM INTERFACE /usr/include/stb)
add_library(dep::stb ALIAS dep_stb)

# cpp-httplib: Debian ships its header with a compiled library; tests use it
# for servers on 127.0.0.1.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
add_library(dep_httplib INTERFACE)
target_link_libraries(dep_httplib INTERFACE PkgConfig::HTTPLIB Threads::Threads)
add_library(dep::httplib ALIAS dep_httplib)

include(GoogleTest)
