# The release files, both under the build folder:
#   kitsmith-<version>-win64.zip    the Windows program and its read-me; unzipped it is a portable folder
#   kitsmith_<version>_amd64.deb    the Qt program for Debian 12, made by CPack (cpack, or the package step)
# The Windows program is cross-built from this same source tree by a nested build with the mingw-w64
# tool chain, because one configure cannot hold two compilers. Nothing is downloaded.
include(ExternalProject)
include(GNUInstallDirs)

set(_win64_dir ${CMAKE_BINARY_DIR}/win64)
# The nested build shares the outer build's parallel jobs. Under make only a recipe that calls
# $(MAKE) gets the jobserver; `cmake --build` inside it would fall back to one job. Other generators
# build in parallel by themselves, or take CMAKE_BUILD_PARALLEL_LEVEL from the environment.
if(CMAKE_GENERATOR MATCHES "Makefiles")
  set(_win64_build $(MAKE) kitsmith)
else()
  set(_win64_build ${CMAKE_COMMAND} --build ${_win64_dir} --target kitsmith)
endif()
ExternalProject_Add(kitsmith_win64
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${_win64_dir}
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/mingw-w64-x86_64-posix.cmake
    -DCMAKE_BUILD_TYPE=Release
    "-DCMAKE_CXX_FLAGS_RELEASE=${CMAKE_CXX_FLAGS_RELEASE}"
    -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s
    -DKITSMITH_BUILD_GUI=OFF
    -DKITSMITH_BUILD_BENCH=OFF
    -DKITSMITH_BUILD_TESTS=OFF
    -DKITSMITH_WERROR=${KITSMITH_WERROR}
  BUILD_COMMAND ${_win64_build}
  BUILD_ALWAYS ON
  INSTALL_COMMAND ""
  TEST_COMMAND "")

set(_zip ${CMAKE_BINARY_DIR}/kitsmith-${PROJECT_VERSION}-win64.zip)
set(_zip_stage ${CMAKE_BINARY_DIR}/win64-zip)
add_custom_command(OUTPUT ${_zip}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${_zip_stage}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_zip_stage}
  COMMAND ${CMAKE_COMMAND} -E copy ${_win64_dir}/bin/kitsmith.exe ${CMAKE_SOURCE_DIR}/readme.txt ${_zip_stage}
  COMMAND ${CMAKE_COMMAND} -E chdir ${_zip_stage} ${CMAKE_COMMAND} -E tar cf ${_zip} --format=zip kitsmith.exe readme.txt
  DEPENDS kitsmith_win64 ${_win64_dir}/bin/kitsmith.exe ${CMAKE_SOURCE_DIR}/readme.txt
  COMMENT "Packing ${_zip}"
  VERBATIM)
add_custom_target(win64_zip ALL DEPENDS ${_zip})

# The Debian package. Debian wants a copyright file, a changelog (named as for a package made by
# its own authors, which this one is) and a manual page with every package.
set(_debian ${CMAKE_BINARY_DIR}/debian)
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${_debian}/changelog @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/packaging/kitsmith.1 ${_debian}/kitsmith.1 COPYONLY)
add_custom_command(OUTPUT ${_debian}/changelog.gz ${_debian}/kitsmith.1.gz
  COMMAND gzip -9nkf ${_debian}/changelog ${_debian}/kitsmith.1
  DEPENDS ${_debian}/changelog ${_debian}/kitsmith.1
  VERBATIM)
add_custom_target(debian_docs ALL DEPENDS ${_debian}/changelog.gz ${_debian}/kitsmith.1.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${_debian}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kitsmith)
install(FILES ${_debian}/kitsmith.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# Marks the packaged copy as installed: it keeps the tool's files in each user's folder even when an
# administrator starts it, who could write the program's folder.
install(FILES ${CMAKE_SOURCE_DIR}/packaging/kitsmith.installed DESTINATION ${KITSMITH_INSTALL_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kitsmith)
set(CPACK_PACKAGE_VENDOR "Kitsmith")
set(CPACK_PACKAGE_CONTACT "Kitsmith developers <kitsmith@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the favourite loadouts of Tribes 2")
set(CPACK_PACKAGE_DESCRIPTION
    "Kitsmith reads the twenty favourite loadouts that Tribes 2 keeps in its
ClientPrefs.cs, lets you edit them with pictures under the game's carrying
rules and writes them back with a backup. It keeps a preset, trades loadouts
through exchange files and starts the game through Wine.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME kitsmith_${PROJECT_VERSION}_amd64.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.example.org/kitsmith/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Starting the game needs Wine, but editing the favourites does not.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS wine)
include(CPack)
