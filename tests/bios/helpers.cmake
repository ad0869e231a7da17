# The BIOS tests run against the program's own generated BIOS and game units.
target_link_libraries(test_bios PRIVATE corv_program_units)
