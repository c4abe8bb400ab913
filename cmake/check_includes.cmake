# The direction of includes between the folders of src/, checked on every build
# that changes a source file: a wrong-way include fails the build with the file,
# the line and the rule it breaks.
#
#   platform/   includes only platform/ (the engine knows nothing of the game)
#   core/       includes only core/ and platform/
#   the feature folders (missions, levels, vehicles, roadworks, traffic, effects, economy,
#               ads, analytics, promo) include core/, platform/ and each other,
#               never hud/: they reach the HUD through core's Hud interface (which
#               the mission context hands out) and its events
#   hud/        includes all of those
#   menu/       the main-menu scene: includes all of those but hud/
#   app/        the program, includes everything
#
# Run by the build as:
#   cmake -DSOURCE_DIR=<src> -DSTAMP=<file written when the check passes> -P check_includes.cmake

cmake_minimum_required(VERSION 3.25)

set(feature_folders missions levels vehicles roadworks traffic effects economy ads analytics promo)
set(project_folders platform core hud menu app ${feature_folders})

set(allowed_platform platform)
set(allowed_core core platform)
set(allowed_feature core platform ${feature_folders})
set(allowed_hud hud ${allowed_feature})
set(allowed_menu menu ${allowed_feature})
set(allowed_app ${project_folders})
set(rule_platform "platform/ may include only platform/")
set(rule_core "core/ may include only core/ and platform/")
set(rule_feature "a feature folder includes neither hud/ nor app/: it reaches the HUD through core/hud.h (from its mission context) and the HUD's events")
set(rule_hud "hud/ may not include app/")
set(rule_menu "menu/ includes neither hud/ nor app/")

# The kind of folder `folder` is: platform, core, hud, app or feature.
function(kind_of folder out)
  if(folder IN_LIST feature_folders)
    set(${out} feature PARENT_SCOPE)
  else()
    set(${out} ${folder} PARENT_SCOPE)
  endif()
endfunction()

set(problems "")
foreach(folder ${project_folders})
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder})
    continue()
  endif()
  kind_of(${folder} kind)
  set(allowed ${allowed_${kind}})
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  foreach(file ${files})
    file(READ ${SOURCE_DIR}/${file} text)
    string(REGEX MATCHALL "\n[ \t]*#[ \t]*include[ \t]*\"[a-z_0-9]+/[^\"\n]*\"" includes "\n${text}")
    foreach(include ${includes})
      string(REGEX REPLACE "^\n[ \t]*" "" shown "${include}")
      string(REGEX MATCH "\"([a-z_0-9]+)/" ignored "${shown}")
      set(target ${CMAKE_MATCH_1})
      if(NOT target IN_LIST project_folders OR target IN_LIST allowed)
        continue()
      endif()
      # The line number: the line breaks before the include, plus one.
      string(FIND "\n${text}" "${include}" at)
      string(SUBSTRING "\n${text}" 0 ${at} before)
      string(REGEX MATCHALL "\n" breaks "${before}")
      list(LENGTH breaks number)
      math(EXPR number "${number} + 1")
      list(APPEND problems "src/${file}:${number}: ${shown}: ${rule_${kind}}")
    endforeach()
  endforeach()
endforeach()

if(problems)
  foreach(problem ${problems})
    message(NOTICE "${problem}")
  endforeach()
  list(LENGTH problems count)
  message(FATAL_ERROR "${count} include(s) against the direction of the folders; "
                      "cmake/check_includes.cmake says which folder may include which")
endif()
file(WRITE ${STAMP} "include direction checked\n")
