# Guest-routine tests: the shared fixture library, and one test program per area folder of
# tests/generated/bios/ and tests/generated/game/. A program's routine table is generated from
# the markers of its test sources and of its area's routine sources (src/generated/<kind>/<area>/,
# at any depth, or of the areas its areas.txt names); its tests carry the labels <kind> and <kind>-<area> (underscores become
# hyphens). A new area folder needs no edit here.
find_package(Python3 REQUIRED COMPONENTS Interpreter)

add_library(corv_routine_fixture STATIC ${CMAKE_CURRENT_LIST_DIR}/routine_fixture.cpp)
target_include_directories(corv_routine_fixture PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(corv_routine_fixture PUBLIC corv_all GTest::gtest)

# corv_routine_test(<target> LABELS <label>... TESTS <source>... [ROUTINES <source>...])
function(corv_routine_test target)
  cmake_parse_arguments(arg "" "" "LABELS;TESTS;ROUTINES" ${ARGN})
  set(table ${CMAKE_CURRENT_BINARY_DIR}/${target}_table.cpp)
  add_custom_command(
    OUTPUT ${table}
    COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/tools/gen_dispatch.py
            --unit test --prefix test_ --out ${table} ${arg_TESTS} ${arg_ROUTINES}
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/gen_dispatch.py ${arg_TESTS} ${arg_ROUTINES}
    COMMENT "Generating the routine table of ${target}"
    VERBATIM)
  add_executable(${target} ${arg_TESTS} ${table} ${CMAKE_CURRENT_SOURCE_DIR}/support/sanitizer_defaults.cpp)
  target_link_libraries(${target} PRIVATE corv_routine_fixture corv_all GTest::gtest GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    CORV_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}" CORV_TEST_BINARY_DIR="${CMAKE_BINARY_DIR}")
  corv_suite_tests(${target} LABELS ${arg_LABELS})
endfunction()

foreach(kind IN ITEMS bios game)
  file(GLOB areas LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/generated/${kind}/*)
  foreach(dir IN LISTS areas)
    if(NOT IS_DIRECTORY ${dir})
      continue()
    endif()
    get_filename_component(area ${dir} NAME)
    file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${dir}/*.cpp)
    if(NOT tests)
      continue()
    endif()
    # areas.txt, when present, names the routine areas the program runs (one per line), for tests
    # that run several areas together; otherwise the folder's own area. A line <kind>/<area>
    # names an area of the other kind (a game test over BIOS routines).
    set(routine_areas ${area})
    if(EXISTS ${dir}/areas.txt)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/areas.txt)
      file(STRINGS ${dir}/areas.txt routine_areas REGEX "^((bios|game)/)?[a-z0-9_]+$")
    endif()
    set(routines)
    foreach(routine_area IN LISTS routine_areas)
      if(NOT routine_area MATCHES "/")
        set(routine_area ${kind}/${routine_area})
      endif()
      file(GLOB_RECURSE area_routines CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/generated/${routine_area}/*.cpp)
      list(APPEND routines ${area_routines})
    endforeach()
    string(REPLACE "_" "-" label ${area})
    corv_routine_test(test_${kind}_${area} LABELS ${kind} ${kind}-${label} TESTS ${tests} ROUTINES ${routines})
  endforeach()
endforeach()
