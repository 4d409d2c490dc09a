# What `cmake --install` puts where. Two components: the tool with its papers,
# and the library (headers, static libraries, CMake package configuration,
# pkg-config file).

if(QUORVA_BUILD_TOOL)
  install(TARGETS quorva RUNTIME DESTINATION ${QUORVA_INSTALL_TOOLDIR} COMPONENT tool)
  if(QUORVA_DEBIAN)
    # The Debian package says the licence in its copyright file and keeps its
    # man page compressed.
    include(${CMAKE_CURRENT_LIST_DIR}/debian_files.cmake)
  else()
    install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
            DESTINATION ${QUORVA_INSTALL_DOCDIR} COMPONENT tool)
    if(WIN32)
      # Windows users open the text one in Notepad.
      configure_file(${CMAKE_CURRENT_LIST_DIR}/README.txt.in ${PROJECT_BINARY_DIR}/README.txt
                     @ONLY NEWLINE_STYLE CRLF)
      install(FILES ${PROJECT_BINARY_DIR}/README.txt DESTINATION ${QUORVA_INSTALL_DOCDIR} COMPONENT tool)
    else()
      install(FILES ${PROJECT_SOURCE_DIR}/docs/quorva.1
              DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
    endif()
  endif()
endif()

install(TARGETS ${QUORVA_LAYERS} quorva_library EXPORT quorvaTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT library)

# The headers keep lib/'s folders below <includedir>/quorva, so that code
# includes "quorva/scan/dir_scanner.h" in the tree and from an installed copy
# alike (see installed_headers.cmake).
foreach(header IN LISTS QUORVA_INSTALLED_HEADERS)
  get_filename_component(folder ${header} DIRECTORY)
  install(FILES ${PROJECT_SOURCE_DIR}/lib/${header} DESTINATION ${QUORVA_INSTALL_INCLUDEDIR}/${folder}
          COMPONENT library)
endforeach()
install(FILES ${QUORVA_STAGED_INCLUDEDIR}/quorva/version.h
        DESTINATION ${QUORVA_INSTALL_INCLUDEDIR} COMPONENT library)

install(EXPORT quorvaTargets NAMESPACE quorva:: DESTINATION ${QUORVA_INSTALL_CMAKEDIR} COMPONENT library)
# The components find_package(quorva COMPONENTS ...) knows: the layers.
set(QUORVA_COMPONENTS "")
foreach(layer IN LISTS QUORVA_LAYERS)
  string(REGEX REPLACE "^quorva_" "" component ${layer})
  list(APPEND QUORVA_COMPONENTS ${component})
endforeach()
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/quorvaConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/quorvaConfig.cmake
                              INSTALL_DESTINATION ${QUORVA_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/quorvaConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/quorvaConfig.cmake ${PROJECT_BINARY_DIR}/quorvaConfigVersion.cmake
        DESTINATION ${QUORVA_INSTALL_CMAKEDIR} COMPONENT library)
