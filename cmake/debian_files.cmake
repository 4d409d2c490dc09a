# The Debian packages' papers: each package has its copyright file (machine
# readable) and its changelog in /usr/share/doc/<package>, the changelog and
# the man page compressed by gzip -9n (best compression, no name or time
# stamp, so the same sources give the same bytes).

find_program(QUORVA_GZIP gzip REQUIRED)
set(QUORVA_DEBIAN_OUT ${PROJECT_BINARY_DIR}/debian)
set(QUORVA_DEBIAN_GZ "")
foreach(pair "docs/quorva.1;quorva.1.gz" "cmake/debian/changelog;changelog.Debian.gz")
  list(GET pair 0 source)
  list(GET pair 1 target)
  add_custom_command(OUTPUT ${QUORVA_DEBIAN_OUT}/${target}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVA_DEBIAN_OUT}
                     COMMAND ${QUORVA_GZIP} -9nc ${PROJECT_SOURCE_DIR}/${source} > ${QUORVA_DEBIAN_OUT}/${target}
                     DEPENDS ${PROJECT_SOURCE_DIR}/${source} VERBATIM)
  list(APPEND QUORVA_DEBIAN_GZ ${QUORVA_DEBIAN_OUT}/${target})
endforeach()
add_custom_target(quorva_debian_files ALL DEPENDS ${QUORVA_DEBIAN_GZ})

install(FILES ${QUORVA_DEBIAN_OUT}/quorva.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT tool)
# LICENSE stands where the man page points to, beside the copyright file.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorva COMPONENT tool)
foreach(pair "quorva;tool" "libquorva-dev;library")
  list(GET pair 0 package)
  list(GET pair 1 component)
  install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${QUORVA_DEBIAN_OUT}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/${package} COMPONENT ${component})
  # The packages are made here, not uploaded to Debian: their first changelog
  # entry closes no request-for-packaging bug.
  file(WRITE ${QUORVA_DEBIAN_OUT}/overrides/${package}
       "# Built by the project, not uploaded to the Debian archive: no ITP bug to close.\n"
       "${package}: initial-upload-closes-no-bugs\n")
  install(FILES ${QUORVA_DEBIAN_OUT}/overrides/${package}
          DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT ${component})
endforeach()
