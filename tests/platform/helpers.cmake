# Child-process probe and a tiny shared library for the platform tests.
add_executable(platform_process_probe ${CMAKE_CURRENT_SOURCE_DIR}/platform/helpers/process_probe.cpp)
add_library(platform_dynlib_probe SHARED ${CMAKE_CURRENT_SOURCE_DIR}/platform/helpers/dynlib_probe.cpp)
if(TARGET test_platform)
  add_dependencies(test_platform platform_process_probe platform_dynlib_probe)
  target_compile_definitions(test_platform PRIVATE
    PLATFORM_PROCESS_PROBE="$<TARGET_FILE:platform_process_probe>"
    PLATFORM_DYNLIB_PROBE="$<TARGET_FILE:platform_dynlib_probe>")
endif()
