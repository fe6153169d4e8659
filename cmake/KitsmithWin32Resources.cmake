# Windows resources of an executable: every picture of assets/pics rasterised at 100, 150 and 200 %
# (RCDATA "PIC_<NAME>_<SCALE>", PNG), the application icon (ICON 1, several sizes), the manifest and
# the version resource. Pictures are made at build time from the SVG sources, so that the sources stay
# the only copy in the repository, and compiled in so that the program is one file.
#
#   kitsmith_add_win32_resources(<target>)
#
# The resource object becomes a source of <target> itself: inside a static library the linker would
# drop it, since no code refers to it. The version is the project's (project(... VERSION ...)).
#
# Needs, on the build machine: rsvg-convert (librsvg2-bin) and icotool (icoutils).

set(_KS_WIN32_TEMPLATES ${CMAKE_CURRENT_LIST_DIR}/win32)

# Scales in percent. pictures.cpp picks among exactly these.
set(KITSMITH_WIN32_PIC_SCALES 100 150 200)
# Icon sizes: the shell's small and large icons at the common scales, and the big views'.
set(KITSMITH_WIN32_ICON_SIZES 16 20 24 32 40 48 64 96 256)

# The pictures and the icon, made once for every executable of the build.
function(_kitsmith_win32_pictures out_files)
  set(_dir ${CMAKE_BINARY_DIR}/win32-resources)
  if(TARGET kitsmith_win32_pictures)
    get_property(_files TARGET kitsmith_win32_pictures PROPERTY KITSMITH_FILES)
    set(${out_files} ${_files} PARENT_SCOPE)
    return()
  endif()
  find_program(KITSMITH_RSVG_CONVERT rsvg-convert)
  find_program(KITSMITH_ICOTOOL icotool)
  if(NOT KITSMITH_RSVG_CONVERT OR NOT KITSMITH_ICOTOOL)
    message(FATAL_ERROR "The Windows resources need rsvg-convert and icotool "
      "(on Debian: apt-get install librsvg2-bin icoutils)")
  endif()

  file(GLOB _svgs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/pics/*.svg)
  set(_files)
  set(_rc_lines)
  foreach(_svg IN LISTS _svgs)
    get_filename_component(_name ${_svg} NAME_WE)
    string(TOUPPER ${_name} _id)
    foreach(_scale IN LISTS KITSMITH_WIN32_PIC_SCALES)
      set(_png ${_dir}/${_name}_${_scale}.png)
      math(EXPR _whole "${_scale} / 100")
      math(EXPR _part "${_scale} % 100")
      add_custom_command(OUTPUT ${_png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}
        COMMAND ${KITSMITH_RSVG_CONVERT} --zoom=${_whole}.${_part} --format=png --output=${_png} ${_svg}
        DEPENDS ${_svg}
        COMMENT "Rasterising ${_name}.svg at ${_scale} %"
        VERBATIM)
      list(APPEND _files ${_png})
      string(APPEND _rc_lines "PIC_${_id}_${_scale} RCDATA \"${_png}\"\n")
    endforeach()
  endforeach()

  set(_icon_svg ${CMAKE_SOURCE_DIR}/assets/pics/app_icon.svg)
  set(_ico ${_dir}/app_icon.ico)
  set(_icon_commands)
  set(_icon_pngs)
  foreach(_size IN LISTS KITSMITH_WIN32_ICON_SIZES)
    set(_png ${_dir}/icon/app_icon_${_size}.png)
    list(APPEND _icon_commands COMMAND ${KITSMITH_RSVG_CONVERT} --width=${_size} --height=${_size}
      --format=png --output=${_png} ${_icon_svg})
    # The small sizes as bitmaps, which every reader takes; the big ones stay PNG, a fraction the size.
    if(_size GREATER 48)
      list(APPEND _icon_pngs --raw=${_png})
    else()
      list(APPEND _icon_pngs ${_png})
    endif()
  endforeach()
  add_custom_command(OUTPUT ${_ico}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${_dir}/icon
    ${_icon_commands}
    COMMAND ${KITSMITH_ICOTOOL} --create --output=${_ico} ${_icon_pngs}
    DEPENDS ${_icon_svg}
    COMMENT "Making the application icon"
    VERBATIM)
  list(APPEND _files ${_ico})

  file(WRITE ${_dir}/pictures.rc.in "${_rc_lines}")
  configure_file(${_dir}/pictures.rc.in ${_dir}/pictures.rc COPYONLY)
  add_custom_target(kitsmith_win32_pictures DEPENDS ${_files})
  set_property(TARGET kitsmith_win32_pictures PROPERTY KITSMITH_FILES ${_files})
  set(${out_files} ${_files} PARENT_SCOPE)
endfunction()

function(kitsmith_add_win32_resources target)
  if(NOT WIN32)
    message(FATAL_ERROR "kitsmith_add_win32_resources: ${target} is not built for Windows")
  endif()
  _kitsmith_win32_pictures(_pictures)
  set(_common ${CMAKE_BINARY_DIR}/win32-resources)

  if(CMAKE_RC_COMPILER)
    set(_windres ${CMAKE_RC_COMPILER})
  else()
    find_program(_windres NAMES ${CMAKE_CXX_COMPILER_TARGET}-windres x86_64-w64-mingw32-windres windres REQUIRED)
  endif()
  # windres preprocesses with the target's compiler; name it, since a bare "gcc" of that target need
  # not exist (Debian's -posix packages).
  set(_preprocess)
  if(CMAKE_C_COMPILER)
    set(_preprocess --preprocessor=${CMAKE_C_COMPILER} --preprocessor-arg=-E --preprocessor-arg=-xc
      --preprocessor-arg=-DRC_INVOKED)
  endif()

  set(KS_TARGET ${target})
  set(KS_DESCRIPTION "${CMAKE_PROJECT_NAME}")
  set(_v ${CMAKE_PROJECT_VERSION_MAJOR} ${CMAKE_PROJECT_VERSION_MINOR} ${CMAKE_PROJECT_VERSION_PATCH}
    ${CMAKE_PROJECT_VERSION_TWEAK})
  set(_numbers)
  foreach(_i RANGE 0 3)
    list(LENGTH _v _n)
    if(_i LESS _n)
      list(GET _v ${_i} _x)
    else()
      set(_x "")
    endif()
    if(_x STREQUAL "")
      set(_x 0)
    endif()
    list(APPEND _numbers ${_x})
  endforeach()
  list(JOIN _numbers "." KS_VERSION4)
  list(JOIN _numbers "," _version_commas)

  set(_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}-resources)
  set(_manifest ${_dir}/${target}.manifest)
  configure_file(${_KS_WIN32_TEMPLATES}/kitsmith.manifest.in ${_manifest} @ONLY)

  set(_rc ${_dir}/${target}.rc)
  set(_version_text ${CMAKE_PROJECT_VERSION})
  file(GENERATE OUTPUT ${_rc} CONTENT "\
// Made by kitsmith_add_win32_resources: the pictures, icon, manifest and version of ${target}.
#include \"${_common}/pictures.rc\"

1 ICON \"${_common}/app_icon.ico\"
1 24 \"${_manifest}\"

1 VERSIONINFO
FILEVERSION ${_version_commas}
PRODUCTVERSION ${_version_commas}
FILEFLAGSMASK 0x3f
FILEFLAGS 0x0
FILEOS 0x40004
FILETYPE 0x1
FILESUBTYPE 0x0
BEGIN
  BLOCK \"StringFileInfo\"
  BEGIN
    BLOCK \"040904B0\"
    BEGIN
      VALUE \"FileDescription\", \"${CMAKE_PROJECT_NAME}\"
      VALUE \"FileVersion\", \"${_version_text}\"
      VALUE \"InternalName\", \"${target}\"
      VALUE \"OriginalFilename\", \"$<TARGET_FILE_NAME:${target}>\"
      VALUE \"ProductName\", \"${CMAKE_PROJECT_NAME}\"
      VALUE \"ProductVersion\", \"${_version_text}\"
    END
  END
  BLOCK \"VarFileInfo\"
  BEGIN
    VALUE \"Translation\", 0x409, 1200
  END
END
")

  # Compiled here rather than as an RC source: the project's warning flags are not windres options,
  # and the pictures made in another folder are plain file dependencies of this one command.
  set(_object ${_dir}/${target}_resources.o)
  add_custom_command(OUTPUT ${_object}
    COMMAND ${_windres} ${_preprocess} --input-format=rc --output-format=coff --input=${_rc} --output=${_object}
    DEPENDS ${_rc} ${_manifest} ${_common}/pictures.rc ${_pictures} kitsmith_win32_pictures
    COMMENT "Compiling the Windows resources of ${target}"
    VERBATIM)
  set_source_files_properties(${_object} TARGET_DIRECTORY ${target} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE ${_object})
  add_dependencies(${target} kitsmith_win32_pictures)
endfunction()
