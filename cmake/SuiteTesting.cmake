# suite_test(NAME SOURCES sources... LIBS libs... [COST n] [PARALLEL_PASS]): one GoogleTest program,
# each of its cases registered as its own CTest test (so a failing case shows
# by name and a rerun repeats that case alone), run under Wine for the Windows
# build with the programs' paths and a scratch directory in its environment.
# COST puts the cases of a program with slow cases first in a parallel run
# until CTest has timed them once. PARALLEL_PASS registers every case twice: as
# NAME's case with Twinfold on one thread ("/j1"), and prefixed "j8." with
# eight workers ("/j8"); both must give the same output and trees. Nothing is
# built when BUILD_TESTING is off.
if(NOT BUILD_TESTING)
  function(suite_test name)
  endfunction()
  return()
endif()

enable_testing()
include(GoogleTest)
if(CMAKE_CROSSCOMPILING)
  # The Debian googletest package ships the sources; build them for Windows.
  set(SUITE_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH
      "GoogleTest sources, built for the cross-compiled tests")
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${SUITE_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # googletest's own sources do not build warning-free under -Werror here.
  target_compile_options(gtest PRIVATE -w)
  target_compile_options(gtest_main PRIVATE -w)
else()
  find_package(GTest REQUIRED)
endif()

set(SUITE_TEST_TMP ${CMAKE_BINARY_DIR}/test-tmp)
file(MAKE_DIRECTORY ${SUITE_TEST_TMP})

set(SUITE_TEST_ENVIRONMENT
  "SUITE_TEST_TMP=${SUITE_TEST_TMP}"
  "SUITE_SOURCE_DIR=${PROJECT_SOURCE_DIR}"
  "TWINFOLD_EXE=$<TARGET_FILE:Twinfold>"
  "HOPTO_EXE=$<TARGET_FILE:HOPTO>"
  "TASKMILL_EXE=$<TARGET_FILE:Taskmill>"
  "ISTHERE_EXE=$<TARGET_FILE:Isthere>"
  "HOLD_OPEN_EXE=$<TARGET_FILE:hold_open>"
  "WINEDEBUG=-all")

function(suite_test name)
  cmake_parse_arguments(ARG "PARALLEL_PASS" "COST" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} test_main GTest::gtest)
  if(ARG_PARALLEL_PASS)
    suite_discover(${name} "" "TWINFOLD_TEST_SWITCHES=/j1" "${ARG_COST}")
    suite_discover(${name} "j8." "TWINFOLD_TEST_SWITCHES=/j8" "${ARG_COST}")
  else()
    suite_discover(${name} "" "" "${ARG_COST}")
  endif()
endfunction()

# One registration of a program's cases, with a prefix for their names and
# one more variable for their environment.
function(suite_discover name prefix extra cost_value)
  string(REPLACE "." "_" pass "${prefix}")
  set(list_name ${name}_${pass}CASES)
  # The cases are listed when CTest starts, by the program itself (under the
  # emulator when cross-compiling), so the list is never stale.
  gtest_discover_tests(${name}
    TEST_PREFIX "${prefix}"
    DISCOVERY_MODE PRE_TEST
    # The first start of Wine on a busy machine takes several seconds.
    DISCOVERY_TIMEOUT 120
    NO_PRETTY_VALUES
    TEST_LIST ${list_name})
  # The environment is a list, which the discovery's own properties would
  # split; it is set on the listed cases afterwards instead.
  set(cost)
  if(cost_value)
    set(cost " COST ${cost_value}")
  endif()
  set(environment ${SUITE_TEST_ENVIRONMENT})
  if(extra)
    list(APPEND environment "${extra}")
  endif()
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}_${pass}environment.cmake)
  file(GENERATE OUTPUT ${script} CONTENT
    "if(${list_name})\n  set_tests_properties(\${${list_name}} PROPERTIES ENVIRONMENT [==[${environment}]==]${cost})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
