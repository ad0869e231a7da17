# Native overlay fixture libraries: a function at 0x80160000 (multi: three more), varied by ABI, pair id,
# exports and behaviour.
set(OVERLAY_FIXTURES
  "good:SHARD_ABI=21"
  "abi20:SHARD_ABI=20"
  "paired:SHARD_ABI=21,SHARD_PAIR=0x1234ull"
  "nofunc:SHARD_ABI=21,SHARD_NO_FUNC"
  "multi:SHARD_ABI=21,SHARD_EXTRA_FUNCS"
  "badentry:SHARD_ABI=21,SHARD_BAD_ENTRY")
foreach(entry IN LISTS OVERLAY_FIXTURES)
  string(REGEX REPLACE "[:,]" ";" parts "${entry}")
  list(GET parts 0 name)
  list(SUBLIST parts 1 -1 defs)
  add_library(overlays_fixture_${name} MODULE ${CMAKE_CURRENT_SOURCE_DIR}/overlays/fixtures/shard.cpp)
  target_compile_definitions(overlays_fixture_${name} PRIVATE ${defs} SHARD_FUNC=func_80160000)
  target_link_options(overlays_fixture_${name} PRIVATE "LINKER:-Bsymbolic")
  set_target_properties(overlays_fixture_${name} PROPERTIES PREFIX "" SUFFIX ".so")
  if(TARGET test_overlays)
    add_dependencies(test_overlays overlays_fixture_${name})
  endif()
endforeach()
if(TARGET test_overlays)
  target_compile_definitions(test_overlays PRIVATE OVERLAY_FIXTURE_DIR="$<TARGET_FILE_DIR:overlays_fixture_good>")
endif()
# The fake compile job runs under Debian's python3.
find_program(OVERLAY_TEST_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT OVERLAY_TEST_PYTHON)
  find_program(OVERLAY_TEST_PYTHON NAMES python3 REQUIRED)
endif()
if(TARGET test_overlays)
  target_compile_definitions(test_overlays PRIVATE OVERLAY_TEST_PYTHON="${OVERLAY_TEST_PYTHON}")
endif()
if(TARGET test_overlays)
  target_compile_definitions(test_overlays PRIVATE OVERLAY_TEST_SOURCE_DIR="${CMAKE_CURRENT_SOURCE_DIR}/overlays")
endif()
