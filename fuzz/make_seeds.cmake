# fuzz_make_seeds: writes the generated seed corpora of the fuzz targets (see make_seeds.cpp).
# Built by the fuzz build and, for the seed tests, by the test build. The fixture builders
# report through GoogleTest's assertions, hence the library.
if(NOT TARGET fuzz_make_seeds)
  find_package(GTest REQUIRED)
  add_executable(fuzz_make_seeds ${CMAKE_SOURCE_DIR}/fuzz/make_seeds.cpp
    ${CMAKE_SOURCE_DIR}/tests/cdrom/disc_fixtures.cpp
    ${CMAKE_SOURCE_DIR}/tests/cdrom/chd/chd_fixture.cpp)
  target_include_directories(fuzz_make_seeds PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/tests/cdrom/chd)
  target_link_libraries(fuzz_make_seeds PRIVATE corv_all GTest::gtest)
endif()
