# Helpers that every folder's CMakeLists.txt uses, so warnings, sanitizers and
# include paths are set in one place.

set(RC_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# g++ 12 at -O2 reports out-of-bounds and overflowing copies inside libstdc++'s own
# std::string code that cannot happen (GCC bugs 105651, 106297); the warnings say nothing
# about this project's code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND RC_WARNINGS -Wno-array-bounds -Wno-stringop-overflow)
endif()

# Component types register themselves from static initialisers, so the
# project's own libraries are always linked whole (every object file), with
# the same link feature everywhere they appear.
function(rc_wrap_deps out)
  set(result "")
  foreach(dep ${ARGN})
    if(dep MATCHES "^(rc_platform_.*|roadcrew_game)$")
      list(APPEND result "$<LINK_LIBRARY:WHOLE_ARCHIVE,${dep}>")
    else()
      list(APPEND result ${dep})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Headers nearly every file of the project includes: they are most of what a
# file costs to compile. They are precompiled once for the whole build (and
# once more with GoogleTest for the tests) and shared by every target, since a
# copy per target costs over 100 MB of disk each.
set(RC_PRECOMPILED_HEADERS
  <algorithm> <functional> <map> <memory> <optional> <string> <string_view> <vector>
  <unordered_map> <filesystem>
  <nlohmann/json.hpp> <spdlog/spdlog.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

function(rc_apply_flags target)
  target_compile_options(${target} PRIVATE ${RC_WARNINGS})
  # The shared precompiled headers need these libraries' definitions in every target.
  target_link_libraries(${target} PRIVATE spdlog::spdlog nlohmann_json::nlohmann_json glm::glm)
  if(RC_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
endfunction()

# The two targets that own the shared precompiled headers; each compiles one
# empty file.
function(rc_add_precompiled_headers)
  add_library(rc_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  rc_apply_flags(rc_pch)
  target_precompile_headers(rc_pch PRIVATE ${RC_PRECOMPILED_HEADERS})
  if(RC_BUILD_TESTS)
    add_library(rc_test_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
    rc_apply_flags(rc_test_pch)
    target_link_libraries(rc_test_pch PRIVATE GTest::gtest)
    target_precompile_headers(rc_test_pch PRIVATE ${RC_PRECOMPILED_HEADERS} <gtest/gtest.h>)
  endif()
endfunction()

function(rc_apply_common target)
  rc_apply_flags(${target})
  target_precompile_headers(${target} REUSE_FROM rc_pch)
endfunction()

# rc_add_library(NAME SOURCES ... DEPS ... [PRIVATE_DEPS ...])
# A static library whose public headers are included as "platform/<folder>/x.h"
# (the include root is src/).
function(rc_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  rc_wrap_deps(deps ${ARG_DEPS})
  rc_wrap_deps(private_deps ${ARG_PRIVATE_DEPS})
  target_link_libraries(${name} PUBLIC ${deps} PRIVATE ${private_deps})
  rc_apply_common(${name})
endfunction()

# rc_add_test(NAME SOURCES ... DEPS ...)
# A GoogleTest program registered with ctest, run from the source tree so that
# tests find content/ and their fixtures by relative path.
function(rc_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  rc_wrap_deps(deps ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE ${deps} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    RC_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    RC_BINARY_DIR="${CMAKE_BINARY_DIR}")
  rc_apply_flags(${name})
  target_precompile_headers(${name} REUSE_FROM rc_test_pch)
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS "${ARG_LABELS}")
endfunction()

# rc_add_bench(NAME SOURCES ... DEPS ...)
function(rc_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  rc_wrap_deps(deps ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE ${deps} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE RC_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  rc_apply_common(${name})
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt,
# so a new folder needs no edit of its parent.
function(rc_add_subfolders)
  file(GLOB children RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT children)
  foreach(child ${children})
    get_filename_component(dir ${child} DIRECTORY)
    add_subdirectory(${dir})
  endforeach()
endfunction()

# rc_add_platform_library(FOLDER SOURCES ... DEPS ... [PRIVATE_DEPS ...])
# The library of one platform/ folder, named rc_platform_<folder>; rc_platform
# links all of them for the game and the program.
function(rc_add_platform_library folder)
  rc_add_library(rc_platform_${folder} ${ARGN})
  set_property(GLOBAL APPEND PROPERTY RC_PLATFORM_LIBS rc_platform_${folder})
endfunction()
