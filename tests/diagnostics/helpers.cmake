# The child process of the exit-report tests.
add_executable(diagnostics_probe ${CMAKE_CURRENT_LIST_DIR}/probe/diagnostics_probe.cpp)
target_link_libraries(diagnostics_probe PRIVATE corv_all)
add_dependencies(test_diagnostics diagnostics_probe)
target_compile_definitions(test_diagnostics PRIVATE CORV_DIAGNOSTICS_PROBE="$<TARGET_FILE:diagnostics_probe>")
