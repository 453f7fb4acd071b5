# One CTest entry per GoogleTest suite of a test program, found when the program is built.
#
#   korvane2_add_test_suites(TARGET LABEL)
#
# After every build of TARGET, cmake/list_test_suites.cmake asks the program for its tests
# (--gtest_list_tests) and writes one add_test per suite, labelled LABEL, which runs that
# suite alone in one process: the tests of a suite share the program runs of its
# fixture. Until the program is built, CTest lists one entry that says so.
function(korvane2_add_test_suites target label)
  set(suites_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_suites.cmake")
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" -D "TEST_PROGRAM=$<TARGET_FILE:${target}>" -D "LABEL=${label}"
            -D "OUTPUT=${suites_file}" -P "${PROJECT_SOURCE_DIR}/cmake/list_test_suites.cmake"
    BYPRODUCTS "${suites_file}"
    VERBATIM)
  file(WRITE "${include_file}"
       "if(EXISTS \"${suites_file}\")\n"
       "  include(\"${suites_file}\")\n"
       "else()\n"
       "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
       "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
