# The target `docs`: the API documents of the installed headers, by Doxygen,
# in <build>/docs/html. A public name without a comment fails it.
find_program(QUORVA_DOXYGEN doxygen)
if(QUORVA_DOXYGEN)
  set(QUORVA_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
  # The installed headers, no others.
  set(QUORVA_DOCS_INPUT ${QUORVA_STAGED_INCLUDEDIR}/quorva/version.h)
  foreach(header IN LISTS QUORVA_INSTALLED_HEADERS)
    string(APPEND QUORVA_DOCS_INPUT " \\\n    ${PROJECT_SOURCE_DIR}/lib/${header}")
  endforeach()
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile @ONLY)
  add_custom_target(docs
                    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVA_DOCS_DIR}
                    COMMAND ${QUORVA_DOXYGEN} ${PROJECT_BINARY_DIR}/Doxyfile
                    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                    COMMENT "API documents in ${QUORVA_DOCS_DIR}/html" VERBATIM)
endif()
