# The code's own style, checked as tests: the layout of .clang-format and the naming rule of .clang-tidy
# (CONTRIBUTING.md). `cmake --build <build> --target format` rewrites the sources in that layout.
find_program(KITSMITH_CLANG_FORMAT NAMES clang-format clang-format-14)
find_program(KITSMITH_RUN_CLANG_TIDY NAMES run-clang-tidy run-clang-tidy-14)
find_program(KITSMITH_CLANG_TIDY NAMES clang-tidy clang-tidy-14)

set(_format_script ${CMAKE_SOURCE_DIR}/cmake/Format.cmake)
add_custom_target(format
  COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DMODE=fix -DCLANG_FORMAT=${KITSMITH_CLANG_FORMAT} -P ${_format_script}
  COMMENT "Formatting the sources with .clang-format" VERBATIM)

function(kitsmith_style_tests)
  if(NOT KITSMITH_CLANG_FORMAT OR NOT KITSMITH_RUN_CLANG_TIDY OR NOT KITSMITH_CLANG_TIDY)
    message(FATAL_ERROR "The style tests need clang-format and clang-tidy (tools/install-deps.sh installs them)")
  endif()
  set(_own "^${CMAKE_SOURCE_DIR}/(src|tests|bench|fuzz)/")
  set(_extra "")
  if(CMAKE_CROSSCOMPILING)
    # Every file again as Windows compiles it: its own folders and the Windows halves of the others.
    # clang parses for the cross compiler's target, with that compiler's C++ library.
    set(_extra -extra-arg=--target=${CMAKE_CXX_COMPILER_TARGET})
    if(NOT CMAKE_CXX_COMPILER_TARGET)
      set(_extra -extra-arg=--target=x86_64-w64-mingw32)
    endif()
    foreach(_dir IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
      if(_dir MATCHES "/c\\+\\+")
        list(APPEND _extra -extra-arg=-isystem${_dir})
      endif()
    endforeach()
  else()
    add_test(NAME code_format
      COMMAND ${CMAKE_COMMAND} -DROOT=${CMAKE_SOURCE_DIR} -DMODE=check -DCLANG_FORMAT=${KITSMITH_CLANG_FORMAT} -P ${_format_script})
  endif()
  add_test(NAME naming
    COMMAND ${KITSMITH_RUN_CLANG_TIDY} -clang-tidy-binary ${KITSMITH_CLANG_TIDY} -p ${CMAKE_BINARY_DIR} -quiet ${_extra} ${_own})
  set_tests_properties(naming PROPERTIES TIMEOUT 900)
endfunction()
