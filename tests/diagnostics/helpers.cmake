# The child process of the exit-report tests.
add_executable(diagnostics_probe ${CMAKE_CURRENT_LIST_DIR}/probe/diagnostics_probe.cpp)
target_link_libraries(diagnostics_probe PRIVATE corv_all)
add_dependencies(test_diagnostics diagnostics_probe)
target_compile_definitions(test_diagnostics PRIVATE CORV_DIAGNOSTICS_PROBE="$<TARGET_FILE:diagnostics_probe>")
# The heartbeat test names its own functions in stack walks.
set_target_properties(test_diagnostics PROPERTIES ENABLE_EXPORTS ON)
# The child process of the debug-server tests.
add_executable(debug_server_probe ${CMAKE_CURRENT_LIST_DIR}/probe/debug_server_probe.cpp)
target_link_libraries(debug_server_probe PRIVATE corv_all)
add_dependencies(test_diagnostics debug_server_probe)
target_compile_definitions(test_diagnostics PRIVATE CORV_DEBUG_SERVER_PROBE="$<TARGET_FILE:debug_server_probe>"
  CORV_DEBUG_CLIENT_PY="${CMAKE_CURRENT_LIST_DIR}/debug_client.py")
