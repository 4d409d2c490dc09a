# `cpack` (or the target `package`): a .deb of the whole install from a Linux
# build, a .zip of quorva.exe with README and LICENSE from a Windows build.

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
endif()

include(CPack)
