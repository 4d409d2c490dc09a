# `cpack` (or the target `package`): from a Linux build, .deb packages of the
# install; from a Windows build, a .zip of quorva.exe with its readmes and
# LICENSE.
#
# A build configured with QUORVA_DEBIAN=ON (the preset `debian`) gives two
# Debian packages: quorva, the tool with its man page, and libquorva-dev, the
# headers, static libraries, CMake and pkg-config files. Another Linux build
# packs its whole install into one .deb.

set(CPACK_PACKAGE_NAME quorva)
set(CPACK_PACKAGE_VENDOR "the quorva developers")
set(CPACK_PACKAGE_CONTACT "the quorva developers <quorva@users.noreply.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "free space of a drive and fit check of a path, for batch files")
set(CPACK_PACKAGE_DESCRIPTION
    "quorva prints the space available on a drive in megabytes and ends with the whole megabytes as its exit code; with /P=<path> it says whether everything below a path fits on the drive. The package holds the tool, its man page and the C++ library it stands on (headers, static libraries, CMake package configuration).")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME quorva-${PROJECT_VERSION}-win32)
  # quorva.exe is linked stripped; the zip holds the built file unchanged,
  # the one the win32 suite's end-to-end cases ran.
  set(CPACK_STRIP_FILES OFF)
  # The tool alone: build folder, project, component, folder in the archive.
  set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};quorva;tool;/")
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  find_program(QUORVA_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(QUORVA_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
  endif()
  if(QUORVA_DEBIAN)
    # The version of the Debian packaging itself, as its changelog says.
    set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
    set(CPACK_DEB_COMPONENT_INSTALL ON)
    # Each package's description starts with its own summary line.
    unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
    set(CPACK_COMPONENTS_ALL tool library)
    set(CPACK_DEBIAN_TOOL_PACKAGE_NAME quorva)
    set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
    set(CPACK_DEBIAN_TOOL_DESCRIPTION
        "free space of a drive and fit check of a path, for batch files
quorva prints the space available on a drive in megabytes and ends with
the whole megabytes as its exit code, so that a script can test it. With
/P=<path> it adds up the sizes of everything below a path and says whether
it fits on the drive.")
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_NAME libquorva-dev)
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_SECTION libdevel)
    # Read by CMake from 3.27 on; cmake/debian_repack.cmake says it for
    # older ones, and strips the static libraries.
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_MULTIARCH same)
    set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_repack.cmake)
    set(CPACK_QUORVA_STRIP ${CMAKE_STRIP})
    # A 32-bit build (the preset debian-i386) packs libquorva-dev for i386,
    # not for the machine it is built on: the one that installs beside the
    # amd64 one. Its tool is the static one of the i386 toolchain, no
    # Debian package.
    if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND CMAKE_SYSTEM_PROCESSOR MATCHES "^i.86$")
      set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE i386)
      set(CPACK_COMPONENTS_ALL library)
    endif()
    set(CPACK_DEBIAN_LIBRARY_PACKAGE_SHLIBDEPS OFF)
    set(CPACK_DEBIAN_LIBRARY_DESCRIPTION
        "C++ library under the quorva tool (static libraries and headers)
The library the quorva tool is built on: path names and drives, a
directory scanner with listings and tree walks, directory tables, file and
tree copy and delete, text files, date-time values, money amounts and text
routines. This package holds its headers, its static libraries (one per
layer), the CMake package (find_package(quorva CONFIG)) and a pkg-config
file.")
  endif()
endif()

include(CPack)
