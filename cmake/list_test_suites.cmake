# Writes OUTPUT: one add_test per GoogleTest suite of TEST_PROGRAM, labelled LABEL.
# Run by cmake -P after every build of a test program (cmake/TestSuites.cmake).
execute_process(COMMAND "${TEST_PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${TEST_PROGRAM} --gtest_list_tests ended with ${status}:\n${listing}")
endif()

# The listing names a suite on an unindented line ending in "." (a typed suite adds
# "  # TypeParam = ..."); its tests follow, indented.
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
set(count 0)
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    set(suite "${CMAKE_MATCH_1}")
    string(APPEND script
           "add_test([==[${suite}]==] \"${TEST_PROGRAM}\" [==[--gtest_filter=${suite}.*]==] --gtest_brief=1)\n"
           "set_tests_properties([==[${suite}]==] PROPERTIES LABELS ${LABEL} TIMEOUT 900)\n")
    math(EXPR count "${count} + 1")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${TEST_PROGRAM} lists no test suite")
endif()
file(WRITE "${OUTPUT}" "${script}")
