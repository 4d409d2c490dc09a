# The target `docs`: the API documents of the installed headers, by Doxygen,
# in <build>/docs/html. A public name without a comment fails it.
find_program(QUORVA_DOXYGEN doxygen)
if(QUORVA_DOXYGEN)
  set(QUORVA_DOCS_DIR ${PROJECT_BINARY_DIR}/docs)
  # docs/usage.md as the front page, and the installed headers, no others.
  # The engine's are installed for the headers that include them, not for
  # callers: a page says so, and each of them points to it.
  set(QUORVA_DOCS_MAINPAGE ${PROJECT_SOURCE_DIR}/docs/usage.md)
  set(internal_page ${PROJECT_BINARY_DIR}/docs_internal.dox)
  set(QUORVA_DOCS_INPUT "${QUORVA_DOCS_MAINPAGE} \\\n    ${internal_page} \\\n    ${QUORVA_STAGED_INCLUDEDIR}/quorva/version.h")
  string(CONCAT internal_text "/** \\page internal_headers Internal headers\n"
      "The headers of the tree engine (quorva/engine/) are the library's inside: they are installed\n"
      "because the scanner's and the tables' headers include them, and stay installed through 2.x,\n"
      "but they are not meant for callers and may change in any version.\n*/\n")
  foreach(header IN LISTS QUORVA_INSTALLED_HEADERS)
    string(APPEND QUORVA_DOCS_INPUT " \\\n    ${PROJECT_SOURCE_DIR}/lib/${header}")
    if(header MATCHES "^engine/")
      string(APPEND internal_text "/** \\file ${header}\n\\note Internal, not meant for callers: see \\ref internal_headers.\n*/\n")
    endif()
  endforeach()
  file(WRITE ${internal_page} "${internal_text}")
  configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${PROJECT_BINARY_DIR}/Doxyfile @ONLY)
  add_custom_target(docs
                    COMMAND ${CMAKE_COMMAND} -E make_directory ${QUORVA_DOCS_DIR}
                    COMMAND ${QUORVA_DOXYGEN} ${PROJECT_BINARY_DIR}/Doxyfile
                    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
                    COMMENT "API documents in ${QUORVA_DOCS_DIR}/html" VERBATIM)
endif()
