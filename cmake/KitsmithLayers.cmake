# The repository's root, also where a project of its own (bench/qt) builds the layers.
get_filename_component(KITSMITH_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# One static library per source folder. Every folder's sources are globbed so that adding a unit
# needs no CMake edit; the layer order is fixed here and checked by the layering test.
function(kitsmith_layer name folder)
  file(GLOB _sources CONFIGURE_DEPENDS ${KITSMITH_ROOT}/src/${folder}/*.cpp)
  if(NOT _sources)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${KITSMITH_ROOT}/src)
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
    return()
  endif()
  add_library(${name} STATIC ${_sources})
  target_include_directories(${name} PUBLIC ${KITSMITH_ROOT}/src)
  if(ARGN)
    target_link_libraries(${name} PUBLIC ${ARGN})
  endif()
endfunction()

# Test executables: one per folder of tests/, every *_test.cpp in it. Natively each GoogleTest case
# is its own CTest test; under a cross-compiling emulator each executable runs once, because every
# start of a program there is expensive.
function(kitsmith_test_suite name folder)
  file(GLOB _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*_test.cpp)
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${ARGN} kitsmith_testsupport GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    KITSMITH_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    KITSMITH_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data")
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 TEST_LIST ${name}_TESTS)
    # A home of their own (emptied before every run by the test_home fixture), so that nothing a
    # library keeps for the user, such as Qt's settings and caches, lands in the developer's. Set
    # once the cases are known: the discovery's own PROPERTIES cannot carry a list.
    set(_home ${CMAKE_BINARY_DIR}/test-home)
    string(JOIN ";" _env "HOME=${_home}" "XDG_CONFIG_HOME=${_home}/.config" "XDG_DATA_HOME=${_home}/.local/share"
      "XDG_CACHE_HOME=${_home}/.cache" "XDG_STATE_HOME=${_home}/.local/state")
    set(_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_home.cmake)
    file(WRITE ${_script}
      "foreach(_test IN LISTS ${name}_TESTS)\n"
      "  set_tests_properties(\"\${_test}\" PROPERTIES FIXTURES_REQUIRED test_home ENVIRONMENT \"${_env}\")\n"
      "endforeach()\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${_script})
  endif()
endfunction()

# Empties the tests' home before a run (see kitsmith_test_suite).
function(kitsmith_test_home)
  if(NOT CMAKE_CROSSCOMPILING)
    set(_home ${CMAKE_BINARY_DIR}/test-home)
    add_test(NAME test_home_setup COMMAND ${CMAKE_COMMAND} -E rm -rf ${_home})
    add_test(NAME test_home_create COMMAND ${CMAKE_COMMAND} -E make_directory ${_home})
    set_tests_properties(test_home_setup PROPERTIES FIXTURES_SETUP test_home_clean)
    set_tests_properties(test_home_create PROPERTIES FIXTURES_SETUP test_home FIXTURES_REQUIRED test_home_clean)
  endif()
endfunction()
