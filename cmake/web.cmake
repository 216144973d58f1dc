# The browser build: the same engine and game, compiled by emscripten to WebAssembly and WebGL 2.
# Configured with emcmake (scripts/web does it) and QM_WEB_PREFIX pointing at the C libraries
# built for the browser (scripts/web_deps.sh). Produces quillmarsh.js + quillmarsh.wasm; the
# page (web/index.html) fetches the game's data in packs (tools/web/make_packs.py) and writes
# their files under /data before main() runs, or, for the packs that come later, while it runs.

set(QM_WEB_PREFIX "" CACHE PATH "Where the browser builds of SDL2 and the other libraries are")
if(NOT QM_WEB_PREFIX OR NOT EXISTS "${QM_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "QM_WEB_PREFIX must hold the browser libraries (run scripts/web)")
endif()

# Header-only libraries come from the host's Debian packages. Only their own folders are put on
# the include path: the host's /usr/include as a whole would shadow emscripten's C library.
set(qm_host_headers "${CMAKE_BINARY_DIR}/host_headers")
file(MAKE_DIRECTORY "${qm_host_headers}")
foreach(dir glm nlohmann)
  if(NOT EXISTS "${qm_host_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${qm_host_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

add_library(web_libraries INTERFACE)
target_include_directories(web_libraries SYSTEM INTERFACE
  "${QM_WEB_PREFIX}/include" "${qm_host_headers}")
# Order matters for static archives: users before what they use.
target_link_libraries(web_libraries INTERFACE
  "${QM_WEB_PREFIX}/lib/libSDL2_ttf.a" "${QM_WEB_PREFIX}/lib/libfreetype.a"
  "${QM_WEB_PREFIX}/lib/libSDL2_image.a" "${QM_WEB_PREFIX}/lib/libSDL2_mixer.a"
  "${QM_WEB_PREFIX}/lib/libSDL2.a" "${QM_WEB_PREFIX}/lib/libbox2d.a"
  "${QM_WEB_PREFIX}/lib/libsqlite3.a")

# The game throws and catches its scene errors; emscripten's exceptions are off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# The wasm is downloaded before the menu shows, so it is linked for size: -Oz at link time has
# emcc run wasm-opt for size and minify the script. The game's own code is compiled -O2 (after
# the build type's -O3, so it wins): -Oz there made the run's frames slower for 5% of the bytes.
add_compile_options(-O2)
add_link_options(-Oz)

# The page writes the game's files under /data (see web/index.html).
qm_add_game_targets(browser SOURCE_DATA_DIR "/data" BUILD_DATA_DIR "/data")
target_link_libraries(platform PUBLIC web_libraries)
set_target_properties(quillmarsh PROPERTIES SUFFIX ".js")
target_link_options(quillmarsh PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  "-sEXPORTED_FUNCTIONS=['_main','_quillmarsh_dump','_quillmarsh_stats','_quillmarsh_stats_restart','_quillmarsh_input','_quillmarsh_screen_point','_quillmarsh_files_arriving','_quillmarsh_files_arrived','_quillmarsh_back','_malloc','_free']"
  "-sEXPORTED_RUNTIME_METHODS=['UTF8ToString','stringToUTF8','lengthBytesUTF8','FS','addRunDependency','removeRunDependency']"
  # The page writes the data's files itself, so nothing else would keep the file system in.
  -sFORCE_FILESYSTEM=1
  # SDL's browser audio calls two of emscripten's helpers by name; the list keeps them in the
  # script (read from a file: their names start with '$', which no shell passes on intact).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/emscripten_helpers.json"
  # The wasm's function names are left out of it and written to quillmarsh.js.symbols instead,
  # which turns a crash report's function numbers back into names.
  --emit-symbol-map
  -sASSERTIONS=0)
