# The repository's root, also where a project of its own (bench/views/qt) builds the layers.
get_filename_component(KITSMITH_ROOT ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# One static library per source folder: kitsmith_layer(name SOURCES files... LINKS layers...), the
# files relative to src/. A folder of headers only is an interface library. The layer order is fixed
# in src/CMakeLists.txt and checked by the layering test.
function(kitsmith_layer name)
  cmake_parse_arguments(PARSE_ARGV 1 _layer "" "" "SOURCES;LINKS")
  if(NOT _layer_SOURCES)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${KITSMITH_ROOT}/src)
    if(_layer_LINKS)
      target_link_libraries(${name} INTERFACE ${_layer_LINKS})
    endif()
    return()
  endif()
  list(TRANSFORM _layer_SOURCES PREPEND ${KITSMITH_ROOT}/src/)
  add_library(${name} STATIC ${_layer_SOURCES})
  target_include_directories(${name} PUBLIC ${KITSMITH_ROOT}/src)
  if(_layer_LINKS)
    target_link_libraries(${name} PUBLIC ${_layer_LINKS})
  endif()
endfunction()

# Test executables: kitsmith_test_suite(name SOURCES files... LINKS libraries...), one per folder of
# tests/, the files relative to tests/. Natively each GoogleTest case is its own CTest test; under a
# cross-compiling emulator each executable runs once, because every start of a program there is
# expensive.
function(kitsmith_test_suite name)
  cmake_parse_arguments(PARSE_ARGV 1 _suite "" "" "SOURCES;LINKS")
  list(TRANSFORM _suite_SOURCES PREPEND ${CMAKE_SOURCE_DIR}/tests/)
  add_executable(${name} ${_suite_SOURCES})
  target_link_libraries(${name} PRIVATE ${_suite_LINKS} kitsmith_testsupport GTest::gtest GTest::gtest_main)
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
