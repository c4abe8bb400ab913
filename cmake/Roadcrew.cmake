# Helpers that every folder's CMakeLists.txt uses, so warnings, sanitizers and
# include paths are set in one place.

set(RC_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# g++ 12 at -O2 reports out-of-bounds and overflowing copies inside libstdc++'s own
# std::string code that cannot happen (GCC bugs 105651, 106297); the warnings say nothing
# about this project's code.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND RC_WARNINGS -Wno-array-bounds -Wno-stringop-overflow)
endif()

# gold links the large test programs three times as fast as the default linker.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=gold RC_LINKER_GOLD)
if(RC_LINKER_GOLD)
  add_link_options(-fuse-ld=gold)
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
  ${CMAKE_SOURCE_DIR}/cmake/fmt_shared_instances.h
  <nlohmann/json.hpp> <spdlog/spdlog.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp>)

# Under the sanitizers the tests' own code (fixtures, helpers, test bodies) is compiled
# without optimisation: it is still instrumented, but costs the compiler some 40% less, while
# the game's code that the tests drive keeps the preset's optimisation, which is where the
# tests spend their time. The tests' precompiled header is built the same way, as it must be.
set(RC_TEST_CODE_OPTIONS "")
if(RC_SANITIZE)
  set(RC_TEST_CODE_OPTIONS -O0)
endif()

function(rc_apply_flags target)
  target_compile_options(${target} PRIVATE ${RC_WARNINGS})
  # The shared precompiled headers need these libraries' definitions in every target.
  target_link_libraries(${target} PRIVATE spdlog::spdlog nlohmann_json::nlohmann_json glm::glm)
  if(RC_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    # Linked at fixed addresses: a position-independent program this size spends a tenth of
    # a second relocating its sanitizer tables each time it starts, and the tests start
    # programs some two thousand times.
    target_link_options(${target} PRIVATE -fsanitize=address,undefined -no-pie)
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
    target_compile_options(rc_test_pch PRIVATE ${RC_TEST_CODE_OPTIONS})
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

# Test sets, named by ctest labels, so that each can be run on purpose (`ctest -L unit`):
#   unit      one folder's code in process over small fixtures: the fast set
#   scene     the game in process over the real content (scenes, levels, templates)
#   e2e       the built program, run as a player or CI runs it
#   kill      processes killed with SIGKILL at chosen or random moments
#   gl        real OpenGL (Mesa llvmpipe through SDL's offscreen driver)
#   pictures  whole scripts drawn for people to look at; the sanitizer build leaves them
#             out, since they check what is drawn and the release build draws the same
#   bench     the benchmark programs start and list their benchmarks
set(RC_TEST_LABELS unit scene e2e kill gl pictures bench)

# Longest a single test may run, in seconds; the sanitizers slow everything down about
# threefold.
set(RC_TEST_TIMEOUT 60)
if(RC_SANITIZE)
  set(RC_TEST_TIMEOUT 180)
endif()

function(rc_check_labels)
  foreach(label ${ARGN})
    if(NOT label IN_LIST RC_TEST_LABELS)
      message(FATAL_ERROR "unknown test label '${label}': use one of ${RC_TEST_LABELS}")
    endif()
  endforeach()
endfunction()

# The test files of one folder compile together, up to RC_UNITY_FILES at a time (a unity
# build): a test file costs mostly the headers and templates it shares with its
# neighbours, so compiling them together costs about half as much. Each file's internal
# names must then differ from those of the other files in its folder. The game's own
# folders are compiled file by file: a level or a tool is a file of its own, free to
# name its constants as its neighbours do.
set(RC_UNITY_FILES 8)
function(rc_unity_by_folder target)
  get_target_property(sources ${target} SOURCES)
  foreach(source ${sources})
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    get_filename_component(path ${source} ABSOLUTE)
    get_filename_component(folder ${path} DIRECTORY)
    file(RELATIVE_PATH group ${CMAKE_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${group}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
    endif()
    math(EXPR part "${count_${key}} / ${RC_UNITY_FILES}")
    math(EXPR count_${key} "${count_${key}} + 1")
    set_source_files_properties(${source} PROPERTIES UNITY_GROUP ${group}_${part})
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

function(rc_apply_test_flags target)
  rc_apply_flags(${target})
  target_compile_options(${target} PRIVATE ${RC_TEST_CODE_OPTIONS})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/tests)
  target_compile_definitions(${target} PRIVATE
    RC_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    RC_BINARY_DIR="${CMAKE_BINARY_DIR}")
  target_precompile_headers(${target} REUSE_FROM rc_test_pch)
  rc_unity_by_folder(${target})
endfunction()

# rc_add_test_support(NAME SOURCES ... DEPS ...)
# Fixtures and helpers that more than one test program uses, compiled once: a program names
# them as SUPPORT and gets all their objects (they may register components), and links
# their DEPS itself.
function(rc_add_test_support name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} OBJECT ${ARG_SOURCES})
  rc_wrap_deps(deps ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE ${deps} GTest::gtest GTest::gmock)
  rc_apply_test_flags(${name})
endfunction()

# rc_add_test(NAME SOURCES ... DEPS ... [SUPPORT ...] [LABELS ...] [RUNS_PROGRAM])
# A GoogleTest program registered with ctest, one ctest test per test case, run from the
# source tree so that tests find content/ and their fixtures by relative path. SUPPORT
# names test support it is built with; LABELS are its test sets (default unit);
# RUNS_PROGRAM: its tests start the roadcrew program, which RC_PROGRAM names. Test names
# never carry parameter values (which may be raw bytes that change from build to build):
# a parameterised case is named by its name generator, or by its index.
function(rc_add_test name)
  cmake_parse_arguments(ARG "RUNS_PROGRAM" "" "SOURCES;DEPS;SUPPORT;LABELS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  rc_check_labels(${ARG_LABELS})
  if(RC_SANITIZE AND "pictures" IN_LIST ARG_LABELS)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  foreach(support ${ARG_SUPPORT})
    target_sources(${name} PRIVATE $<TARGET_OBJECTS:${support}>)
  endforeach()
  rc_wrap_deps(deps ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE ${deps} GTest::gtest GTest::gmock GTest::gtest_main)
  rc_apply_test_flags(${name})
  if(ARG_RUNS_PROGRAM)
    add_dependencies(${name} roadcrew)
    target_compile_definitions(${name} PRIVATE RC_PROGRAM="$<TARGET_FILE:roadcrew>")
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DISCOVERY_TIMEOUT 60
    NO_PRETTY_VALUES
    PROPERTIES TIMEOUT ${RC_TEST_TIMEOUT})
  # Discovery passes properties on as a flat list, which splits a list of labels; they are
  # set by a script ctest reads after the discovered tests.
  set(label_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
  file(WRITE ${label_script} "if(${name}_TESTS)\n"
    "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${label_script})
endfunction()

# rc_add_bench(NAME SOURCES ... DEPS ...)
# A Google Benchmark program. Measuring takes minutes and is done on purpose (run the
# program); ctest checks that it starts and lists its benchmarks, so that a program that
# no longer builds or registers is found at once.
function(rc_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  rc_wrap_deps(deps ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE ${deps} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE RC_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  rc_apply_common(${name})
  add_test(NAME Bench.${name}.ListsItsBenchmarks
    COMMAND ${name} --benchmark_list_tests=true
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR})
  set_tests_properties(Bench.${name}.ListsItsBenchmarks PROPERTIES
    LABELS bench TIMEOUT ${RC_TEST_TIMEOUT} PASS_REGULAR_EXPRESSION "[A-Za-z]")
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
