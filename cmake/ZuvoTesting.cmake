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
  setup_wizard_e2e_rules=122
  setup_wizard_e2e_edges=115
  client_e2e_accounts_login=106
  setup_wizard_e2e_walk=95
  browser_view_wine=68
  client_e2e_accounts_register=67
  client_e2e_download_link_safety=60
  client_e2e_tiles_and_menu=52
  client_e2e_grid_sizes=48
  controls_win32_tests=46
  client_e2e_flash_tab_modes=44
  client_e2e_first_start=44
  client_e2e_menus_and_dialogs=42
  gallery_e2e=40
  client_e2e_download_flash=39
  player_e2e_tabs=36
  setup_e2e_product=32
  client_e2e_find_games_sections=32
  client_e2e_download_failures=30
  player_e2e_toolbar=28
  browser_view_portal=28
  setup_e2e_failures=25
  client_e2e_second_start=24
  player_e2e_window=22
  player_e2e_dde=22
  setup_e2e_every_action=21
  client_e2e_close_button=21
  setup_e2e_reinstall=20
  setup_e2e_uninstall=20
  client_e2e_download_web_games=20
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
