# The system tests start the real program; the image and disc tools run with python3 at test time.
add_dependencies(test_system corvantis)
target_compile_definitions(test_system PRIVATE CORV_PROGRAM="$<TARGET_FILE:corvantis>")
