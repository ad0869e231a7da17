# The test BIOS table, generated from the routine markers of the test BIOS unit and the kit's
# test routines.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(core_table_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/core/test_bios_unit.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/core/kit_routines.cpp)
set(core_table ${CMAKE_CURRENT_BINARY_DIR}/core_dispatch_table.cpp)
add_custom_command(
  OUTPUT ${core_table}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_dispatch.py
          --prefix test_ --out ${core_table} ${core_table_sources}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_dispatch.py ${core_table_sources}
  COMMENT "Generating the test BIOS dispatch table"
  VERBATIM)
target_sources(test_core PRIVATE ${core_table})
target_compile_definitions(test_core PRIVATE CORV_PYTHON3="${Python3_EXECUTABLE}")
