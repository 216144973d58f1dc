# The game's art, sounds and materials, made from the small sources under assets/ at build time:
#   assets/art/**/NAME.svg      -> generated/textures/NAME.png  (rsvg-convert)
#     strips (frames > 1 in the manifest) also give NAME_0.png ... NAME_<n-1>.png, one per frame
#   assets/sounds/NAME.sfx      -> generated/sounds/NAME.wav    (tools/synth, built here)
#   assets/materials/NAME.json  -> generated/materials/NAME.json (copied)
#   assets/animations/NAME.json -> generated/animations/NAME.json (copied)
#   assets/art/manifest.json    -> generated/manifest.json      (what exists, sizes, frame counts)
# The manifest lists every asset; configuring fails when a source and the manifest disagree, so
# the list scene authors read is always the list the build makes.

find_program(QM_RSVG_CONVERT rsvg-convert)
if(NOT QM_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: install the Debian package librsvg2-bin")
endif()

set(QM_ASSET_SOURCE_DIR "${CMAKE_SOURCE_DIR}/assets")
set(QM_ASSET_MANIFEST "${QM_ASSET_SOURCE_DIR}/art/manifest.json")
set(QM_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
file(MAKE_DIRECTORY "${QM_GENERATED_DIR}/textures" "${QM_GENERATED_DIR}/sounds"
  "${QM_GENERATED_DIR}/materials" "${QM_GENERATED_DIR}/animations")

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${QM_ASSET_MANIFEST}")
file(READ "${QM_ASSET_MANIFEST}" qm_manifest)

# The names listed under one section of the manifest ("textures", "sounds", "materials").
function(qm_manifest_names section out_var)
  string(JSON count ERROR_VARIABLE error LENGTH "${qm_manifest}" ${section})
  if(error)
    message(FATAL_ERROR "${QM_ASSET_MANIFEST}: no \"${section}\" object (${error})")
  endif()
  set(names)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON name MEMBER "${qm_manifest}" ${section} ${i})
      list(APPEND names "${name}")
    endforeach()
  endif()
  set(${out_var} "${names}" PARENT_SCOPE)
endfunction()

# Fails unless the source files found and the manifest's names are the same set.
function(qm_check_sources section kind files manifest_names)
  set(found)
  foreach(file IN LISTS files)
    get_filename_component(name "${file}" NAME_WLE)
    if(name IN_LIST found)
      message(FATAL_ERROR "${file}: a second ${kind} named '${name}'; names must be unique")
    endif()
    list(APPEND found "${name}")
    if(NOT name IN_LIST manifest_names)
      message(FATAL_ERROR
        "${file}: not listed under \"${section}\" in ${QM_ASSET_MANIFEST}")
    endif()
  endforeach()
  foreach(name IN LISTS manifest_names)
    if(NOT name IN_LIST found)
      message(FATAL_ERROR
        "${QM_ASSET_MANIFEST}: \"${section}\".\"${name}\" has no source ${kind} file")
    endif()
  endforeach()
endfunction()

set(qm_asset_outputs)

# Textures.
file(GLOB_RECURSE qm_svg_files CONFIGURE_DEPENDS "${QM_ASSET_SOURCE_DIR}/art/*.svg")
qm_manifest_names(textures qm_texture_names)
qm_check_sources(textures "SVG" "${qm_svg_files}" "${qm_texture_names}")
foreach(svg IN LISTS qm_svg_files)
  get_filename_component(name "${svg}" NAME_WLE)
  set(png "${QM_GENERATED_DIR}/textures/${name}.png")
  set(outputs "${png}")
  set(commands COMMAND "${QM_RSVG_CONVERT}" --output "${png}" "${svg}")
  string(JSON frames ERROR_VARIABLE no_frames GET "${qm_manifest}" textures ${name} frames)
  if(NOT no_frames AND frames GREATER 1)
    string(JSON frame_w GET "${qm_manifest}" textures ${name} frameSize 0)
    string(JSON frame_h GET "${qm_manifest}" textures ${name} frameSize 1)
    math(EXPR last "${frames} - 1")
    foreach(k RANGE ${last})
      # Each frame is the strip shifted left under a page one frame wide.
      math(EXPR left "0 - ${k} * ${frame_w}")
      set(frame_png "${QM_GENERATED_DIR}/textures/${name}_${k}.png")
      list(APPEND outputs "${frame_png}")
      list(APPEND commands COMMAND "${QM_RSVG_CONVERT}" --page-width ${frame_w}
        --page-height ${frame_h} --left=${left} --top=0 --output "${frame_png}" "${svg}")
    endforeach()
  endif()
  file(RELATIVE_PATH shown "${CMAKE_SOURCE_DIR}" "${svg}")
  add_custom_command(OUTPUT ${outputs} ${commands} DEPENDS "${svg}"
    COMMENT "Rasterising ${shown}" VERBATIM)
  list(APPEND qm_asset_outputs ${outputs})
endforeach()

# Sounds: the synthesiser is a host tool, built before the sounds it writes.
add_executable(sfx_synth
  tools/synth/main.cpp tools/synth/sfx_parser.cpp tools/synth/synth.cpp
  tools/synth/wav_writer.cpp)
file(GLOB qm_sfx_files CONFIGURE_DEPENDS "${QM_ASSET_SOURCE_DIR}/sounds/*.sfx")
qm_manifest_names(sounds qm_sound_names)
qm_check_sources(sounds ".sfx" "${qm_sfx_files}" "${qm_sound_names}")
foreach(sfx IN LISTS qm_sfx_files)
  get_filename_component(name "${sfx}" NAME_WLE)
  set(wav "${QM_GENERATED_DIR}/sounds/${name}.wav")
  add_custom_command(OUTPUT "${wav}" COMMAND sfx_synth "${sfx}" "${wav}"
    DEPENDS "${sfx}" sfx_synth COMMENT "Synthesising sounds/${name}.sfx" VERBATIM)
  list(APPEND qm_asset_outputs "${wav}")
endforeach()

# Materials, animation clips and the manifest are copied as they are.
set(qm_copies)
foreach(kind materials animations)
  file(GLOB files CONFIGURE_DEPENDS "${QM_ASSET_SOURCE_DIR}/${kind}/*.json")
  qm_manifest_names(${kind} names)
  qm_check_sources(${kind} ".json" "${files}" "${names}")
  foreach(source IN LISTS files)
    get_filename_component(file_name "${source}" NAME)
    list(APPEND qm_copies "${source}" "${QM_GENERATED_DIR}/${kind}/${file_name}")
  endforeach()
endforeach()
list(APPEND qm_copies "${QM_ASSET_MANIFEST}" "${QM_GENERATED_DIR}/manifest.json")
while(qm_copies)
  list(POP_FRONT qm_copies source copy)
  get_filename_component(file_name "${source}" NAME)
  add_custom_command(OUTPUT "${copy}" COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${copy}"
    DEPENDS "${source}" COMMENT "Copying ${file_name}" VERBATIM)
  list(APPEND qm_asset_outputs "${copy}")
endwhile()

add_custom_target(assets ALL DEPENDS ${qm_asset_outputs})
add_dependencies(quillmarsh assets)
if(TARGET tests)
  add_dependencies(tests assets)
  target_compile_definitions(tests PRIVATE
    QM_GENERATED_DIR="${QM_GENERATED_DIR}" QM_ASSET_MANIFEST="${QM_ASSET_MANIFEST}")
  # The synthesiser's parser is tested with the rest of the game's code.
  target_sources(tests PRIVATE tools/synth/sfx_parser.cpp tools/synth/synth.cpp)
  target_include_directories(tests PRIVATE tools/synth)
endif()

# Rewrites the generated SVG sources, the materials and the manifest from tools/art (needs
# python3); not part of the normal build, which uses the committed sources.
find_program(QM_PYTHON3 python3)
if(QM_PYTHON3)
  add_custom_target(art_sources
    COMMAND "${QM_PYTHON3}" "${CMAKE_SOURCE_DIR}/tools/art/make_art.py"
    WORKING_DIRECTORY "${CMAKE_SOURCE_DIR}" COMMENT "Regenerating assets/art from tools/art"
    VERBATIM)
endif()
