# The source tree offers its headers as "quorva/<layer>/<file>.h", as an
# installed tree does, without moving lib/<layer>: a folder in the build tree
# holds quorva/<layer> as a link to each layer's folder, so an edit in lib/ is
# seen at once. Where the host cannot make links (Windows without the right to
# make them), the layer's headers are copied at configure time instead and a
# header edit needs a new configure.
set(QUORVA_STAGED_INCLUDEDIR ${PROJECT_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${QUORVA_STAGED_INCLUDEDIR}/quorva)
file(GLOB quorva_layer_folders LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/lib ${PROJECT_SOURCE_DIR}/lib/*)
foreach(folder IN LISTS quorva_layer_folders)
  set(staged ${QUORVA_STAGED_INCLUDEDIR}/quorva/${folder})
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/lib/${folder} OR EXISTS ${staged})
    continue()
  endif()
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/lib/${folder} ${staged} RESULT linked SYMBOLIC)
  if(NOT linked EQUAL 0)
    file(COPY ${PROJECT_SOURCE_DIR}/lib/${folder}/ DESTINATION ${staged} FILES_MATCHING PATTERN "*.h")
  endif()
endforeach()
