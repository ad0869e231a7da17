# The test BIOS table, generated from the routine markers of the test BIOS unit.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(core_table_sources ${CMAKE_CURRENT_SOURCE_DIR}/core/test_bios_unit.cpp)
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

# A bad marker fails the build, naming the file and line: the target is built only by the test.
set(core_bad_marker ${CMAKE_CURRENT_SOURCE_DIR}/core/data/bad_marker.txt)
set(core_bad_table ${CMAKE_CURRENT_BINARY_DIR}/core_bad_marker_table.cpp)
add_custom_command(
  OUTPUT ${core_bad_table}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_dispatch.py --out ${core_bad_table} ${core_bad_marker}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_dispatch.py ${core_bad_marker}
  VERBATIM)
add_custom_target(core_bad_marker_table DEPENDS ${core_bad_table})
add_test(NAME DispatchGenerator.BuildRefusesABadMarker
  COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target core_bad_marker_table)
set_tests_properties(DispatchGenerator.BuildRefusesABadMarker PROPERTIES LABELS core
  PASS_REGULAR_EXPRESSION "bad_marker.txt:4: resume point 0x80006008 has no label in bad::r")
