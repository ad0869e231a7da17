# The system tests start the real program; the image and disc tools run with python3 at test time.
add_dependencies(test_system corvantis)
target_compile_definitions(test_system PRIVATE CORV_PROGRAM="$<TARGET_FILE:corvantis>")

# The virtual controller loaded into the program by the controller tests. It is not instrumented:
# the program's sanitizer runtime must come first among preloaded libraries, so the tests name it
# ahead of this one.
add_library(test_virtual_controller SHARED ${CMAKE_CURRENT_LIST_DIR}/preload/virtual_controller.cpp)
target_link_libraries(test_virtual_controller PRIVATE SDL2::SDL2 ${CMAKE_DL_LIBS} Threads::Threads)
target_compile_options(test_virtual_controller PRIVATE -fno-sanitize=all)
target_link_options(test_virtual_controller PRIVATE -fno-sanitize=all)
add_dependencies(test_system test_virtual_controller)
target_compile_definitions(test_system PRIVATE CORV_VIRTUAL_CONTROLLER="$<TARGET_FILE:test_virtual_controller>")
if(CORV_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
    OUTPUT_VARIABLE corv_asan_runtime OUTPUT_STRIP_TRAILING_WHITESPACE)
  target_compile_definitions(test_system PRIVATE CORV_SANITIZER_RUNTIME="${corv_asan_runtime}")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/shards/shards.cmake)
