# ctest -P script: fails unless TEST_BINARY, listed with --gtest_filter=FILTER, names at least one
# test that is not disabled. It stands beside a gtest_discover_tests call, which registers nothing
# and says nothing when its filter matches no test (a suite renamed, a typo), so that ctest would
# run none of those tests and pass.
#
# Variables: TARGET, TEST_BINARY, FILTER.

cmake_minimum_required(VERSION 3.20)

execute_process(COMMAND "${TEST_BINARY}" --gtest_list_tests "--gtest_filter=${FILTER}"
  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} could not be listed (exit ${result}):\n${errors}")
endif()
# A test is a line indented by two spaces under its suite's line; a disabled one does not run.
set(count 0)
set(suite_disabled FALSE)
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line MATCHES "^  ([^ ]+)")
    if(NOT suite_disabled AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      math(EXPR count "${count} + 1")
    endif()
  elseif(line MATCHES "^([^ ]+)")
    string(REGEX MATCH "(^|/)DISABLED_" disabled "${CMAKE_MATCH_1}")
    if(disabled)
      set(suite_disabled TRUE)
    else()
      set(suite_disabled FALSE)
    endif()
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "${TARGET} lists no test to run under the filter \"${FILTER}\": ctest "
                      "would run none of them and pass. Mend the filter or the suite's name.")
endif()
message(STATUS "${TARGET}: ${count} tests under \"${FILTER}\"")
