# Run by ctest: lists the suites of one GoogleTest program and writes one add_test per suite.
function(corv_write_suite_tests exe dir program labels out)
  execute_process(COMMAND "${exe}" --gtest_list_tests
    WORKING_DIRECTORY "${dir}"
    OUTPUT_VARIABLE listing
    ERROR_VARIABLE errors
    RESULT_VARIABLE rc
    TIMEOUT 120)
  if(NOT rc EQUAL 0)
    # A program that cannot list its tests shows as one failing test, with its output.
    string(REPLACE "]==]" "] ==]" errors "${errors}")
    file(WRITE "${out}" "add_test([==[${program}:LISTING_FAILED]==] ${CMAKE_COMMAND} -E echo [==[${exe} --gtest_list_tests failed (${rc}): ${errors}]==])\n"
      "set_tests_properties([==[${program}:LISTING_FAILED]==] PROPERTIES WILL_FAIL FALSE FAIL_REGULAR_EXPRESSION [==[.]==] LABELS [==[${labels}]==])\n")
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(text "")
  foreach(line IN LISTS lines)
    # Suite lines start in column one and end with '.', before an optional "# TypeParam = ..." note.
    if(line MATCHES "^([^ #][^ ]*)\\.( +#.*)?$")
      set(suite "${CMAKE_MATCH_1}")
      set(name "${program}:${suite}")
      string(APPEND text
        "add_test([==[${name}]==] [==[${exe}]==] [==[--gtest_filter=${suite}.*]==] --gtest_also_run_disabled_tests)\n"
        "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY [==[${dir}]==] LABELS [==[${labels}]==])\n")
    endif()
  endforeach()
  file(WRITE "${out}" "${text}")
endfunction()
