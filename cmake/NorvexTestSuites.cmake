# Run as a script after a test executable is linked: lists its GoogleTest cases and writes one
# CTest test per suite (`<Suite>`, running `--gtest_filter=<Suite>.*`) into CTEST_FILE.
# One process per suite instead of per case saves the sanitizers' and Qt's start-up (about half
# a second) for every case; the log still names each failing case, and `ctest -R '^Suite'`
# still selects a suite. No skip pattern is set: a suite with a skipped case and a failing one
# must fail, so a skipped case shows in the log only.
# In: TEST_EXECUTABLE, TEST_WORKING_DIR, CTEST_FILE, TEST_LABELS, TEST_TIMEOUT (per case,
# multiplied by the suite's case count), TEST_DISCOVERY_TIMEOUT, TEST_TSAN_OPTIONS.

execute_process(
  COMMAND "${TEST_EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${TEST_WORKING_DIR}"
  TIMEOUT ${TEST_DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}")
endif()

# Comments (type and parameter values) may hold brackets or ";", which a CMake list mangles.
string(REGEX REPLACE " +#[^\n]*" "" listing "${listing}")
string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # A suite line is unindented and ends with ".", its cases follow indented.
  if(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    list(APPEND suites "${suite}")
    set(cases_${suite} 0)
    set(enabled_${suite} 0)
  elseif(line MATCHES "^  ([^ ]+)" AND DEFINED suite)
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
    if(NOT CMAKE_MATCH_1 MATCHES "^DISABLED_" AND NOT suite MATCHES "(^|/)DISABLED_")
      math(EXPR enabled_${suite} "${enabled_${suite}} + 1")
    endif()
  endif()
endforeach()

set(script "")
foreach(suite IN LISTS suites)
  string(APPEND script
    "add_test([==[${suite}]==] [==[${TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${TEST_WORKING_DIR}]==]"
    " ENVIRONMENT [==[ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;"
    "TSAN_OPTIONS=${TEST_TSAN_OPTIONS}]==]")
  if(TEST_LABELS)
    string(APPEND script " LABELS [==[${TEST_LABELS}]==]")
  endif()
  if(TEST_TIMEOUT)
    math(EXPR timeout "${TEST_TIMEOUT} * ${cases_${suite}}")
    string(APPEND script " TIMEOUT ${timeout}")
  endif()
  if(enabled_${suite} EQUAL 0)
    string(APPEND script " DISABLED TRUE")
  endif()
  string(APPEND script ")\n")
endforeach()
file(WRITE "${CTEST_FILE}" "${script}")
