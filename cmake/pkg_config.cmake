# quorva.pc, for builds that ask pkg-config: `pkg-config --cflags --libs quorva`
# gives the include folders and every layer's static library, the upper
# layers first as a one-pass linker needs them. Its prefix is found from the
# file's own place, so an installed tree may be moved.

set(QUORVA_PC_DIR ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  message(FATAL_ERROR "quorva.pc needs CMAKE_INSTALL_LIBDIR below the prefix, not ${CMAKE_INSTALL_LIBDIR}")
endif()
file(RELATIVE_PATH QUORVA_PC_TO_PREFIX /root/${QUORVA_PC_DIR} /root)
string(REGEX REPLACE "/$" "" QUORVA_PC_TO_PREFIX "${QUORVA_PC_TO_PREFIX}")

set(QUORVA_PC_LIBS "")
foreach(layer IN LISTS QUORVA_LAYERS)
  get_target_property(type ${layer} TYPE)
  if(type STREQUAL STATIC_LIBRARY)
    list(PREPEND QUORVA_PC_LIBS -l${layer})
  endif()
endforeach()
foreach(library IN LISTS QUORVA_OS_LIBRARIES)
  list(APPEND QUORVA_PC_LIBS -l${library})
endforeach()
if(CMAKE_THREAD_LIBS_INIT)
  list(APPEND QUORVA_PC_LIBS ${CMAKE_THREAD_LIBS_INIT})
endif()
list(JOIN QUORVA_PC_LIBS " " QUORVA_PC_LIBS)

configure_file(${CMAKE_CURRENT_LIST_DIR}/quorva.pc.in ${PROJECT_BINARY_DIR}/quorva.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/quorva.pc DESTINATION ${QUORVA_PC_DIR} COMPONENT library)
