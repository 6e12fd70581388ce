# Writes the ctest entries of the unit tests, one per test suite: run after
# each build of the test binary with
#   cmake -D TEST_BINARY=... -D OUT=... -P tests/gtest_suites.cmake
# A suite runs in one process (--gtest_filter=Suite.*), so ctest starts a few
# hundred processes rather than one per case, and a failing case shows under
# its suite's name with gtest's own report of it. The OpenGL device's suite
# runs on SDL's offscreen driver, which gives OpenGL through Mesa (scripts/setup
# installs it), and a skip there, for want of an OpenGL 3.3 context, fails it;
# every other suite runs headless.
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND "${TEST_BINARY}" --gtest_list_tests
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc ERROR_VARIABLE errors)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "listing the tests of ${TEST_BINARY} failed (${rc}): ${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
# The suites of whole worlds run for minutes: each of their cases gets a
# process of its own, so that they do not make the suite's longest path.
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/gtest_long_suites.txt" long_suites REGEX "^[A-Za-z0-9_/]+$")
set(suites)
set(suite "")
foreach(line IN LISTS lines)
  # Suite lines start in the first column and end with the suite's dot
  # (typed suites add "  # TypeParam = ..."); cases are indented.
  if(line MATCHES "^([A-Za-z0-9_/]+)\\.( |$)")
    set(suite "${CMAKE_MATCH_1}")
    if(NOT suite IN_LIST long_suites)
      list(APPEND suites "${suite}")
    endif()
  elseif(line MATCHES "^  ([A-Za-z0-9_/]+)" AND suite IN_LIST long_suites)
    list(APPEND suites "${suite}.${CMAKE_MATCH_1}")
  endif()
endforeach()
list(REMOVE_DUPLICATES suites)
list(LENGTH suites count)
if(count EQUAL 0)
  message(FATAL_ERROR "no test suites listed by ${TEST_BINARY}")
endif()
set(text "# Written by tests/gtest_suites.cmake from ${TEST_BINARY} (${count} entries).\n")
foreach(suite IN LISTS suites)
  set(env "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy;DOVRAK_CLOCK=virtual")
  if(suite STREQUAL "GlDevice")
    set(env "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;DOVRAK_CLOCK=virtual")
  endif()
  set(filter "${suite}.*")
  if(suite MATCHES "\\.")
    set(filter "${suite}")  # one case of a long suite
  endif()
  string(APPEND text "add_test([=[gtest.${suite}]=] \"${TEST_BINARY}\" [=[--gtest_filter=${filter}]=])\n")
  string(APPEND text "set_tests_properties([=[gtest.${suite}]=] PROPERTIES ENVIRONMENT [=[${env}]=])\n")
  if(suite STREQUAL "GlDevice")
    string(APPEND text "set_tests_properties([=[gtest.${suite}]=] PROPERTIES FAIL_REGULAR_EXPRESSION [=[\\[  SKIPPED \\]]=])\n")
  endif()
endforeach()
file(WRITE "${OUT}.new" "${text}")
file(RENAME "${OUT}.new" "${OUT}")
