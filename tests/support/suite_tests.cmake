# Registers a test program's tests with ctest as one ctest test per GoogleTest suite: each suite
# runs in a process of its own, so the per-process start and leak scan are paid once per suite
# rather than once per test. The suites are listed when ctest starts (again only after the program
# was rebuilt); a ctest test is named <program>:<suite> and carries the given labels. Its output
# names every failing test.
#
# corv_suite_tests(<target> LABELS <label>...)
function(corv_suite_tests target)
  cmake_parse_arguments(arg "" "" "LABELS" ${ARGN})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites_include.cmake)
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake)
  string(REGEX REPLACE "^test_" "" program ${target})
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(exe [==[$<TARGET_FILE:${target}>]==])
set(list_file [==[${list_file}]==])
if(NOT EXISTS \"\${exe}\")
  add_test([==[${program}:NOT_BUILT]==] [==[${target}_NOT_BUILT]==])
  return()
endif()
if(NOT EXISTS \"\${list_file}\" OR NOT \"\${list_file}\" IS_NEWER_THAN \"\${exe}\")
  include([==[${CORV_SUITE_TESTS_SCRIPT}]==])
  corv_write_suite_tests(\"\${exe}\" [==[${CMAKE_CURRENT_BINARY_DIR}]==] [==[${program}]==]
    [==[${arg_LABELS}]==] \"\${list_file}\")
endif()
include(\"\${list_file}\")
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

set(CORV_SUITE_TESTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/suite_tests_list.cmake)
