# suite_test(NAME sources... LIBS libs...): one GoogleTest program, run by CTest
# (under Wine for the Windows build) with the programs' paths and a scratch
# directory in its environment.
set(SUITE_TEST_TMP ${CMAKE_BINARY_DIR}/test-tmp)
file(MAKE_DIRECTORY ${SUITE_TEST_TMP})

function(suite_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main GTest::gtest)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT
    "SUITE_TEST_TMP=${SUITE_TEST_TMP};SUITE_SOURCE_DIR=${PROJECT_SOURCE_DIR};TWINFOLD_EXE=$<TARGET_FILE:Twinfold>;HOPTO_EXE=$<TARGET_FILE:HOPTO>;TASKMILL_EXE=$<TARGET_FILE:Taskmill>;ISTHERE_EXE=$<TARGET_FILE:Isthere>;HOLD_OPEN_EXE=$<TARGET_FILE:hold_open>;WINEDEBUG=-all")
endfunction()
