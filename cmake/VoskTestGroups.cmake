# Run by ctest (cmake -P) when a test binary is newer than its listing: lists its tests and
# writes the ctest file that registers them in groups, each group one process.
#
# A test process pays the sanitizers' start-up, the static initialisers, a GL driver load and
# often a pack load before its test starts: about as much as a short test itself. So the tests
# of one suite run together, at most GROUP_SIZE to a process: a group is named "Suite.*", or
# "Suite.* (2/3)" where a suite is split, and shows the names of its failing tests in its
# output. A test matching a pattern of the ALONE_FILES (one ctest name pattern a line, # for
# comments) is registered on its own, under its full name: it needs a fresh process. So is one
# matching a pattern of the SKIP_FILES, which a later run leaves out by name (the
# ThreadSanitizer run's skips), unless the pattern takes its whole suite: it matches the
# group's name too, so the group stays whole and is left out whole.
#
# A test or group that a line of COST_FILE matches gets that line's COST, so that a fresh build
# folder starts it early; the others get the binary's COST, if any.
#
# A listing that registers no test, and a TSAN_SUITES (of a program labelled "threads") that
# matches none of the suites registered, register instead a test that fails, naming the program
# (and the pattern), under the program's labels: ctest would run none of the program, or a run
# that picks tests by label (the ThreadSanitizer run's "threads" without "tsan_skip") would leave
# it out, and pass.
#
# Variables: TARGET, TEST_BINARY, TEST_FILE (written), WORKING_DIR, GROUP_SIZE, ALONE_FILES,
# SKIP_FILES, COST_FILE, LABELS, COST and TSAN_SUITES (both may be empty).

cmake_minimum_required(VERSION 3.20)

execute_process(
  COMMAND "${TEST_BINARY}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT 60
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_BINARY} --gtest_list_tests failed (${result}):\n${listing}${errors}")
endif()

function(_read_patterns files out)
  set(found)
  foreach(file ${files})
    file(STRINGS "${file}" lines)
    foreach(line ${lines})
      if(NOT line MATCHES "^#" AND NOT line STREQUAL "")
        list(APPEND found "${line}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()
_read_patterns("${ALONE_FILES}" patterns)
_read_patterns("${SKIP_FILES}" skip_patterns)

set(costs)
file(STRINGS "${COST_FILE}" lines)
foreach(line ${lines})
  if(line MATCHES "^([0-9]+) (.+)$")
    list(APPEND costs "${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
  endif()
endforeach()

function(_cost_of name out)
  set(pairs ${costs})
  while(pairs)
    list(POP_FRONT pairs cost pattern)
    if(name MATCHES "${pattern}")
      set(${out} ${cost} PARENT_SCOPE)
      return()
    endif()
  endwhile()
  set(${out} "${COST}" PARENT_SCOPE)
endfunction()

# Whether a test (or a group, by its name) of the suite being read is registered on its own.
function(_matches_alone name out)
  foreach(pattern ${patterns})
    if(name MATCHES "${pattern}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  foreach(pattern ${skip_patterns})
    if(name MATCHES "${pattern}" AND NOT "${suite}.*" MATCHES "${pattern}")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

# The parameters' values that follow a name ("  # GetParam() = ...") are dropped; the names
# hold no brackets or semicolons, and a listing whose names do is refused rather than written
# wrongly.
string(REGEX REPLACE "  # [^\n]*" "" listing "${listing}")
if(listing MATCHES "[][;]")
  message(FATAL_ERROR "${TEST_BINARY}: a test name holds a bracket or a semicolon")
endif()

set(script "")
# Set once a registered test's suite matches TSAN_SUITES.
set(tsan_suite_found FALSE)
# Each label its own (a quoted list); the test's main reads them from VOSK_TEST_LABELS. A filter
# that selects no test runs nothing and would pass: it fails instead.
# Of a program whose TSAN_SUITES is set, the suites that it does not match also carry the label
# "tsan_skip", which the ThreadSanitizer run leaves out.
string(REPLACE ";" "," labels_joined "${LABELS}")
string(CONCAT property_text "WORKING_DIRECTORY [==[${WORKING_DIR}]==]"
       " FAIL_REGULAR_EXPRESSION [==[ 0 tests from 0 test suites ran]==]"
       " ENVIRONMENT [==[VOSK_TEST_LABELS=${labels_joined}]==]")

function(_add name filter skip_text)
  _cost_of("${name}" cost)
  set(cost_text "")
  if(cost)
    set(cost_text " COST ${cost}")
  endif()
  set(labels "${LABELS}")
  if(NOT TSAN_SUITES STREQUAL "" AND NOT suite MATCHES "${TSAN_SUITES}")
    list(APPEND labels tsan_skip)
  elseif(NOT TSAN_SUITES STREQUAL "")
    set(tsan_suite_found TRUE PARENT_SCOPE)
  endif()
  string(APPEND script "add_test([==[${name}]==] [==[${TEST_BINARY}]==] "
                       "[==[--gtest_filter=${filter}]==])\n"
                       "set_tests_properties([==[${name}]==] PROPERTIES LABELS \"${labels}\" "
                       "${property_text}${cost_text}${skip_text})\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

# A single test is reported as skipped when it skips itself; a group is not, so that a skip
# never hides a failure beside it.
set(single_skip " SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==]")

function(_flush_suite)
  if(NOT suite OR suite MATCHES "^DISABLED_")
    return()
  endif()
  list(LENGTH grouped count)
  if(count EQUAL 0)
    return()
  endif()
  math(EXPR parts "(${count} + ${GROUP_SIZE} - 1) / ${GROUP_SIZE}")
  # A lone test, or a group whose name a pattern would take for one of its tests, is
  # registered test by test.
  _matches_alone("${suite}.*" name_taken)
  if(count EQUAL 1 OR name_taken)
    foreach(name ${grouped})
      _add("${name}" "${name}" "${single_skip}")
    endforeach()
  elseif(parts EQUAL 1)
    set(filter "${suite}.*")
    if(alone)
      list(JOIN alone ":" excluded)
      string(APPEND filter "-${excluded}")
    endif()
    _add("${suite}.*" "${filter}" "")
  else()
    foreach(part RANGE 1 ${parts})
      math(EXPR first "(${part} - 1) * ${GROUP_SIZE}")
      list(SUBLIST grouped ${first} ${GROUP_SIZE} members)
      list(JOIN members ":" filter)
      _add("${suite}.* (${part}/${parts})" "${filter}" "")
    endforeach()
  endif()
  set(script "${script}" PARENT_SCOPE)
  set(tsan_suite_found "${tsan_suite_found}" PARENT_SCOPE)
endfunction()

string(REPLACE "\n" ";" lines "${listing}")
set(suite "")
set(grouped)
set(alone)
foreach(line ${lines})
  if(line MATCHES "^  ([^ ]+)")
    set(name "${suite}.${CMAKE_MATCH_1}")
    if(suite MATCHES "^DISABLED_" OR CMAKE_MATCH_1 MATCHES "^DISABLED_")
      continue()
    endif()
    _matches_alone("${name}" on_its_own)
    if(on_its_own)
      list(APPEND alone "${name}")
      _add("${name}" "${name}" "${single_skip}")
    else()
      list(APPEND grouped "${name}")
    endif()
  elseif(line MATCHES "^([^ ]+)\\.")
    _flush_suite()
    set(suite "${CMAKE_MATCH_1}")
    set(grouped)
    set(alone)
  endif()
endforeach()
_flush_suite()

# A test that fails with the message, under the program's labels (and no "tsan_skip"): its script
# is written beside the listing.
function(_add_failing name)
  string(CONCAT text ${ARGN})
  set(failure "${WORKING_DIR}/${name}.cmake")
  file(WRITE "${failure}" "message(FATAL_ERROR [==[${text}]==])\n")
  string(APPEND script "add_test([==[${name}]==] [==[${CMAKE_COMMAND}]==] -P [==[${failure}]==])\n"
                       "set_tests_properties([==[${name}]==] PROPERTIES LABELS \"${LABELS}\")\n")
  set(script "${script}" PARENT_SCOPE)
endfunction()

if(script STREQUAL "")
  _add_failing("${TARGET}_LISTS_NO_TESTS"
               "${TARGET} lists no test to run: its --gtest_list_tests printed none, or only "
               "disabled ones, so ctest would run none of it and pass.")
elseif(NOT TSAN_SUITES STREQUAL "" AND "threads" IN_LIST LABELS AND NOT tsan_suite_found)
  _add_failing("${TARGET}_TSAN_SUITES_MATCH_NONE"
               "The TSAN_SUITES of ${TARGET}, \"${TSAN_SUITES}\", matches none of its suites: "
               "the ThreadSanitizer run would leave the whole program out. Mend the pattern in "
               "its vosk_tests(...) (a suite renamed, a typo).")
endif()

file(WRITE "${TEST_FILE}" "${script}")
