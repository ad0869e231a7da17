# The fuzz targets' seeds as ordinary tests: every target's entry function, built with the
# regular compiler and sanitizers into one runner (fuzz_seeds), runs over the target's
# checked-in corpus and the seeds fuzz_make_seeds writes. A test per target, named
# fuzz_seeds:<target>, labelled fuzz and the label of the subsystem whose reader it drives.
# Included by tests/CMakeLists.txt.

# Every target's subsystem label; a new target needs its row here.
set(CORV_FUZZ_LABELS
  bios_profile:config card_protocol:devices chd:cdrom compile_output:overlays
  config_ini:frontend cue_sheet:cdrom data_shard:core debug_request:diagnostics
  deflate:mods disc_image:cdrom game_options:config game_toml:config input_ini:frontend
  iso9660:cdrom keybinds_ini:frontend memcard_file:devices mod_manifest:mods mod_state:mods
  ps_exe:config ranges_manifest:overlays savestate:frontend settings_toml:config
  thumbnail:frontend translation_table:xlate zip:mods)

include(${CMAKE_SOURCE_DIR}/fuzz/make_seeds.cmake)

file(GLOB corv_fuzz_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
set(corv_fuzz_decls "")
set(corv_fuzz_rows "")
set(corv_fuzz_names "")
foreach(src IN LISTS corv_fuzz_sources)
  get_filename_component(name ${src} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" name ${name})
  # Each entry function under a name of its own, so all link into one program.
  set_source_files_properties(${src} PROPERTIES COMPILE_DEFINITIONS "LLVMFuzzerTestOneInput=fuzz_entry_${name}")
  string(APPEND corv_fuzz_decls "extern \"C\" int fuzz_entry_${name}(const uint8_t*, size_t);\n")
  string(APPEND corv_fuzz_rows "    {\"${name}\", fuzz_entry_${name}},\n")
  list(APPEND corv_fuzz_names ${name})
endforeach()
file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fuzz_seed_targets.cpp CONTENT
"// Made by fuzz/seed_tests.cmake: the fuzz targets of the seed runner.
#include \"seed_targets.h\"

${corv_fuzz_decls}
namespace {
const fuzz::SeedTarget TARGETS[] = {
${corv_fuzz_rows}};
}  // namespace

std::span<const fuzz::SeedTarget> fuzz::seed_targets() { return TARGETS; }
")

add_executable(fuzz_seeds ${CMAKE_SOURCE_DIR}/fuzz/seed_driver.cpp ${corv_fuzz_sources}
  ${CMAKE_CURRENT_BINARY_DIR}/fuzz_seed_targets.cpp ${CMAKE_SOURCE_DIR}/tests/support/sanitizer_defaults.cpp)
target_include_directories(fuzz_seeds PRIVATE ${CMAKE_SOURCE_DIR}/fuzz)
target_link_libraries(fuzz_seeds PRIVATE corv_all)

set(corv_seed_dir ${CMAKE_CURRENT_BINARY_DIR}/fuzz_seed_corpus)
add_test(NAME fuzz_seeds:make COMMAND fuzz_make_seeds ${corv_seed_dir})
set_tests_properties(fuzz_seeds:make PROPERTIES FIXTURES_SETUP corv_fuzz_seeds LABELS fuzz)
foreach(name IN LISTS corv_fuzz_names)
  set(label "")
  foreach(row IN LISTS CORV_FUZZ_LABELS)
    if(row MATCHES "^${name}:(.+)$")
      set(label ${CMAKE_MATCH_1})
    endif()
  endforeach()
  if(NOT label)
    message(FATAL_ERROR "fuzz/${name}_fuzz.cpp has no label in CORV_FUZZ_LABELS (fuzz/seed_tests.cmake)")
  endif()
  add_test(NAME fuzz_seeds:${name}
    COMMAND fuzz_seeds ${name} ${CMAKE_SOURCE_DIR}/fuzz/corpus/${name} ${corv_seed_dir}/${name})
  set_tests_properties(fuzz_seeds:${name} PROPERTIES
    FIXTURES_REQUIRED corv_fuzz_seeds LABELS "fuzz;${label}" WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endforeach()
