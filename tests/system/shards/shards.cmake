# Native overlay libraries for the overlay system tests (shards/code_shard.cpp, one per function
# of programs/overlay_code.c's code, and the synthetic game's module entry), and the Python that
# runs their stand-in compile job.
foreach(entry IN ITEMS "handler:SHARD_HANDLER" "step:SHARD_STEP" "module:SHARD_MODULE")
  string(REPLACE ":" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 def)
  add_library(system_shard_${name} MODULE ${CMAKE_CURRENT_LIST_DIR}/code_shard.cpp)
  target_compile_definitions(system_shard_${name} PRIVATE ${def})
  target_include_directories(system_shard_${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_options(system_shard_${name} PRIVATE "LINKER:-Bsymbolic")
  set_target_properties(system_shard_${name} PROPERTIES PREFIX "" SUFFIX ".so")
  add_dependencies(test_system system_shard_${name})
endforeach()
find_program(SYSTEM_TEST_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT SYSTEM_TEST_PYTHON)
  find_program(SYSTEM_TEST_PYTHON NAMES python3 REQUIRED)
endif()
target_compile_definitions(test_system PRIVATE CORV_SHARD_DIR="$<TARGET_FILE_DIR:system_shard_handler>"
  CORV_TEST_PYTHON="${SYSTEM_TEST_PYTHON}")
