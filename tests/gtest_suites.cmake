# Writes the ctest entries of the unit tests, one per test suite: run after
# each build of the test binary with
#   cmake -D TEST_BINARY=... -D OUT=... -P tests/gtest_suites.cmake
# A suite runs in one process (--gtest_filter=Suite.*), so ctest starts a few
# hundred processes rather than one per case, and a failing case shows under
# its suite's name with gtest's own report of it. The OpenGL device's suite
# runs on SDL's offscreen driver, which gives OpenGL through Mesa (scripts/setup
# installs it), and a skip there, for want of an OpenGL 3.3 context, fails it;
# every other suite runs headless.
execute_process(COMMAND "${TEST_BINARY}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_VARIABLE errors)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${TEST_BINARY} failed (${rc}): ${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(suites)
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with the suite's dot
  # (typed suites add "  # TypeParam = ..."); cases are indented.
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( |$)")
    list(APPEND suites "${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
list(LENGTH suites count)
if(count EQUAL 0)
  message(FATAL_ERROR "no test suites listed by ${TEST_BINARY}")
endif()
set(text "# Written by tests/gtest_suites.cmake from ${TEST_BINARY} (${count} suites).\n")
foreach(suite IN LISTS suites)
  set(env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;DOVRAK_CLOCK=virtual")
  if(suite STREQUAL "GlDevice")
    set(env "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;DOVRAK_CLOCK=virtual")
  endif()
  string(APPEND text "add_test([=[gtest.${suite}]=] \"${TEST_BINARY}\" [=[--gtest_filter=${suite}.*]=])\n")
  string(APPEND text "set_tests_properties([=[gtest.${suite}]=] PROPERTIES ENVIRONMENT [=[${env}]=])\n")
  if(suite STREQUAL "GlDevice")
    string(APPEND text "set_tests_properties([=[gtest.${suite}]=] PROPERTIES FAIL_REGULAR_EXPRESSION [=[\\[  SKIPPED \\]]=])\n")
  endif()
endforeach()
file(WRITE "${OUT}.new" "${text}")
file(RENAME "${OUT}.new" "${OUT}")
