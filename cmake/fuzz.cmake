# libFuzzer targets: every fuzz/NAME_fuzz.cpp becomes the executable fuzz_NAME (all of them: the
# `fuzz` target). Clang only. The whole build is instrumented for coverage, ASan and UBSan so the
# fuzzers see into the engine, and assertions stay on: an input that trips one found a real fault.
# scripts/fuzz builds these in build-fuzz/ and runs each over its corpus in fuzz/corpus/NAME/.
option(QM_FUZZ "Build the libFuzzer targets in fuzz/ (clang only)" OFF)
if(QM_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QM_FUZZ needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
    -fno-omit-frame-pointer -UNDEBUG)
  add_link_options(-fsanitize=address,undefined)

  file(GLOB QM_FUZZ_SOURCES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/fuzz/*_fuzz.cpp")
  add_custom_target(fuzz)
  foreach(source IN LISTS QM_FUZZ_SOURCES)
    get_filename_component(name "${source}" NAME_WE)
    string(REGEX REPLACE "_fuzz$" "" name "${name}")
    add_executable(fuzz_${name} "${source}")
    target_link_libraries(fuzz_${name} PRIVATE platform)
    target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
    add_dependencies(fuzz fuzz_${name})
  endforeach()
endif()
