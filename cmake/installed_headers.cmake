# The headers an installed tree carries: every layer's headers, and of the
# platform seam only those that they include (directly or through each
# other). The seam's other headers, like the backends' own, are the library's
# inside and stay behind. QUORVA_INSTALLED_HEADERS lists them as paths below
# lib/.

file(GLOB_RECURSE quorva_all_headers RELATIVE ${PROJECT_SOURCE_DIR}/lib CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/lib/*.h)
# The parts of the fit check's walk are the inside of content/content_total.h,
# the free-space query with its reason that of paths/drive_space.h: no
# installed header includes them.
set(quorva_internal_headers content/content_walk.h content/content_tallies.h content/identity_registry.h
    content/read_pace.h content/walk_node.h content/walk_queue.h content/walk_reports.h paths/drive_free_space.h)
set(QUORVA_INSTALLED_HEADERS "")
set(quorva_seam_headers "")
foreach(header IN LISTS quorva_all_headers)
  if(header MATCHES "^platform/")
    if(NOT header MATCHES "^platform/(posix|win32)/")
      list(APPEND quorva_seam_headers ${header})
    endif()
  elseif(NOT header IN_LIST quorva_internal_headers)
    list(APPEND QUORVA_INSTALLED_HEADERS ${header})
  endif()
endforeach()

set(quorva_unread ${QUORVA_INSTALLED_HEADERS})
while(quorva_unread)
  list(POP_FRONT quorva_unread header)
  file(STRINGS ${PROJECT_SOURCE_DIR}/lib/${header} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"quorva/platform/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE ".*\"quorva/(platform/[^\"]+)\".*" "\\1" included "${line}")
    if(included IN_LIST quorva_seam_headers AND NOT included IN_LIST QUORVA_INSTALLED_HEADERS)
      list(APPEND QUORVA_INSTALLED_HEADERS ${included})
      list(APPEND quorva_unread ${included})
    endif()
  endforeach()
endwhile()
list(SORT QUORVA_INSTALLED_HEADERS)
