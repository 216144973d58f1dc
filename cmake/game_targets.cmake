# The game's targets, declared once for the desktop and the browser build:
#   platform    the engine: every source under src/platform, with this build's back ends
#   game        the game's behaviours: everything outside src/platform except main.cpp
#   quillmarsh  the executable (main.cpp)
# Each build calls qm_add_game_targets() once it has found its libraries, then links what it
# links (the libraries and options are the only things that differ per build).

# The back ends. A header states the interface; each build's implementation is a file of its own
# and this table is the one place that picks it. Every other source under src/platform goes into
# both builds, the back ends a run picks for itself among them (GL or nothing drawn, SDL_mixer or
# silence, SDL or scripted input) included. Rows: the interface, then the desktop's files, then
# the browser's (paths under src/platform).
set(QM_BACK_ENDS
  # interface                | desktop                                    | browser
  "app/app_main.h            | app/app_main.cpp                           | app/web_app_main.cpp"
  "core/app_host.h           | app/sdl_app_host.cpp                       | app/web_app_host.cpp"
  "app/frame_stats.h         | app/process_memory.cpp                     | app/web_process_memory.cpp"
  "prefs/settings_store.h    | prefs/settings_store.cpp prefs/store_file.cpp prefs/store_swap.cpp prefs/store_salvage.cpp | prefs/web_settings_store.cpp"
  "render/text_rasterizer.h  | render/system_font.cpp                     | render/web_system_font.cpp"
  "core/background_work.h    | core/background_threads.cpp                | core/web_background_threads.cpp"
  "core/real_text.h          | core/real_text.cpp                         | core/web_real_text.cpp")

# Sets `out_var` to the files of column `column` of the table (1 desktop, 2 browser), as paths.
function(qm_back_end_column column out_var)
  set(files "")
  foreach(row IN LISTS QM_BACK_ENDS)
    string(REPLACE "|" ";" cells "${row}")
    list(GET cells ${column} cell)
    separate_arguments(cell)
    foreach(file IN LISTS cell)
      list(APPEND files "${CMAKE_SOURCE_DIR}/src/platform/${file}")
    endforeach()
  endforeach()
  set(${out_var} "${files}" PARENT_SCOPE)
endfunction()

# qm_add_game_targets(desktop|browser SOURCE_DATA_DIR dir BUILD_DATA_DIR dir): declares
# platform, game and quillmarsh for that build. The data folders are where the game finds its
# scenes and its generated assets.
function(qm_add_game_targets build)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SOURCE_DATA_DIR;BUILD_DATA_DIR" "")
  qm_back_end_column(1 desktop_files)
  qm_back_end_column(2 browser_files)
  foreach(file IN LISTS desktop_files browser_files)
    if(NOT EXISTS "${file}")
      message(FATAL_ERROR "The back-end table in cmake/game_targets.cmake names ${file}, which is not there")
    endif()
  endforeach()
  if(build STREQUAL "desktop")
    set(other_files ${browser_files})
  elseif(build STREQUAL "browser")
    set(other_files ${desktop_files})
  else()
    message(FATAL_ERROR "qm_add_game_targets: no build named '${build}' (desktop or browser)")
  endif()

  file(GLOB_RECURSE platform_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/*.cpp")
  # A browser file left out of the table would be compiled into the desktop build.
  set(unlisted ${platform_sources})
  list(REMOVE_ITEM unlisted ${browser_files})
  list(FILTER unlisted INCLUDE REGEX "/web_[^/]*\\.cpp$")
  if(unlisted)
    message(FATAL_ERROR "Back-end files missing from the table in cmake/game_targets.cmake: ${unlisted}")
  endif()
  list(REMOVE_ITEM platform_sources ${other_files})

  add_library(platform STATIC ${platform_sources})
  target_include_directories(platform PUBLIC "${CMAKE_SOURCE_DIR}/src")
  target_compile_definitions(platform PRIVATE
    QM_SOURCE_DATA_DIR="${arg_SOURCE_DATA_DIR}" QM_BUILD_DATA_DIR="${arg_BUILD_DATA_DIR}")

  file(GLOB_RECURSE game_sources CONFIGURE_DEPENDS
    "${CMAKE_SOURCE_DIR}/src/shared/*.cpp" "${CMAKE_SOURCE_DIR}/src/run/*.cpp"
    "${CMAKE_SOURCE_DIR}/src/run_interface/*.cpp" "${CMAKE_SOURCE_DIR}/src/front_end/*.cpp"
    "${CMAKE_SOURCE_DIR}/src/ads/*.cpp" "${CMAKE_SOURCE_DIR}/src/presentation/*.cpp")
  add_library(game STATIC ${game_sources} "${CMAKE_SOURCE_DIR}/src/game_registry.cpp")
  target_link_libraries(game PUBLIC platform)

  add_executable(quillmarsh "${CMAKE_SOURCE_DIR}/src/main.cpp")
  target_link_libraries(quillmarsh PRIVATE game)
endfunction()
