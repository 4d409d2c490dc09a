# What `cmake --install` puts where. Two components: the tool with its papers,
# and the library (headers, static libraries, CMake package configuration).

install(TARGETS quorva RUNTIME DESTINATION ${QUORVA_INSTALL_TOOLDIR} COMPONENT tool)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${QUORVA_INSTALL_DOCDIR} COMPONENT tool)
if(NOT WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/quorva.1
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
endif()

# The headers keep lib/'s folders, so that code includes "scan/dir_scanner.h"
# in the tree and from an installed copy alike. The backends' own headers stay
# behind: nothing above the seam includes them.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/lib/ DESTINATION ${QUORVA_INSTALL_INCLUDEDIR} COMPONENT library
        FILES_MATCHING PATTERN "*.h"
        PATTERN "platform/posix" EXCLUDE
        PATTERN "platform/win32" EXCLUDE)

install(EXPORT quorvaTargets NAMESPACE quorva:: DESTINATION ${QUORVA_INSTALL_CMAKEDIR} COMPONENT library)
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/quorvaConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/quorvaConfig.cmake
                              INSTALL_DESTINATION ${QUORVA_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quorvaConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/quorvaConfig.cmake ${PROJECT_BINARY_DIR}/quorvaConfigVersion.cmake
        DESTINATION ${QUORVA_INSTALL_CMAKEDIR} COMPONENT library)
