# The probe unit lives in its own folder so the test program (every .cpp of tests/app) leaves it out.
# The start-up probe: the program itself linked with a synthetic shipped BIOS unit whose
# dispatch table is generated from its routine markers.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(app_probe_sources ${CMAKE_CURRENT_SOURCE_DIR}/app/probe/probe_bios_unit.cpp)
set(app_probe_table ${CMAKE_CURRENT_BINARY_DIR}/app_probe_dispatch_table.cpp)
add_custom_command(
  OUTPUT ${app_probe_table}
  COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_dispatch.py
          --prefix probe_ --out ${app_probe_table} ${app_probe_sources}
  DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_dispatch.py ${app_probe_sources}
  COMMENT "Generating the start-up probe's BIOS dispatch table"
  VERBATIM)
add_executable(corvantis_app_probe ${CMAKE_SOURCE_DIR}/src/app/main.cpp ${app_probe_sources} ${app_probe_table})
target_link_libraries(corvantis_app_probe PRIVATE corv_all)
add_dependencies(test_app corvantis_app_probe corvantis)
target_compile_definitions(test_app PRIVATE
  CORV_APP_PROBE="$<TARGET_FILE:corvantis_app_probe>" CORV_PROGRAM="$<TARGET_FILE:corvantis>")
