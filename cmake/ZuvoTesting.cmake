# GoogleTest is built from the sources of Debian's googletest package, for the
# native tree and (with the MinGW compilers) for the win32 tree.
if(BUILD_TESTING)
  set(ZUVO_GTEST_SRC /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  add_subdirectory(${ZUVO_GTEST_SRC} ${CMAKE_BINARY_DIR}/_googletest EXCLUDE_FROM_ALL)
  include(GoogleTest)
endif()

# zuvo_unit_test(name SOURCES ... LIBS ...)
# Native: one CTest entry per test case. Win32: one entry per program, run
# under Wine (discovery would need Wine at build time).
function(zuvo_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  if(ZUVO_WIN32)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "wine;${T_LABELS}" TIMEOUT 300
                         WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
    zuvo_test_cost(${name})
  else()
    gtest_discover_tests(${name} PROPERTIES LABELS "native;${T_LABELS}"
                         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  endif()
endfunction()

# zuvo_e2e_test(name COMMAND ...): an end-to-end script that drives the real
# programs under Wine; it runs on the host (not through the emulator).
function(zuvo_e2e_test name)
  cmake_parse_arguments(T "" "" "COMMAND;LABELS" ${ARGN})
  add_test(NAME ${name} COMMAND ${T_COMMAND})
  set_tests_properties(${name} PROPERTIES LABELS "wine;e2e;${T_LABELS}" TIMEOUT 600
    ENVIRONMENT "ZUVO_BIN=${CMAKE_BINARY_DIR}/bin;ZUVO_PRODUCT=${CMAKE_BINARY_DIR}/product;ZUVO_ROOT=${ZUVO_ROOT};ZUVO_ARTIFACTS=${CMAKE_BINARY_DIR}/test-artifacts")
  zuvo_test_cost(${name})
endfunction()

# Seconds the long Wine entries take (measured under tools/test-all.sh). A
# clean clone has no CTest timing history; with these costs a parallel ctest
# starts the long entries first instead of last.
set(ZUVO_TEST_COSTS
)
function(zuvo_test_cost name)
  foreach(_entry IN LISTS ZUVO_TEST_COSTS)
    string(REPLACE "=" ";" _pair "${_entry}")
    list(GET _pair 0 _name)
    if(_name STREQUAL name)
      list(GET _pair 1 _cost)
      set_tests_properties(${name} PROPERTIES COST ${_cost})
    endif()
  endforeach()
endfunction()
