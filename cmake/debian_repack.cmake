# Run by CPack after it has written the Debian packages
# (CPACK_POST_BUILD_SCRIPTS): what CMake 3.25's packager cannot say itself is
# put into libquorva-dev, which is unpacked, changed and packed again:
# - "Multi-Arch: same", so that the packages of two architectures (amd64 and
#   i386) install side by side: their shared files (headers, papers) are the
#   same bytes, their libraries lie in /usr/lib/<multiarch>;
# - static libraries stripped of their debugging information
#   (strip --strip-debug, as Debian's own tools do), with the md5sums and the
#   Installed-Size that follow.
# CPACK_QUORVA_STRIP names the strip program of the build.

find_program(QUORVA_DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  get_filename_component(name ${package} NAME)
  if(NOT name MATCHES "^libquorva-dev_")
    continue()
  endif()
  set(tree ${CPACK_PACKAGE_DIRECTORY}/repack/${name})
  file(REMOVE_RECURSE ${tree})
  file(MAKE_DIRECTORY ${CPACK_PACKAGE_DIRECTORY}/repack)
  execute_process(COMMAND ${QUORVA_DPKG_DEB} -R ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)

  file(GLOB_RECURSE archives ${tree}/usr/lib/*.a)
  foreach(archive IN LISTS archives)
    execute_process(COMMAND ${CPACK_QUORVA_STRIP} --strip-debug ${archive} COMMAND_ERROR_IS_FATAL ANY)
  endforeach()

  # md5sums and Installed-Size (KiB, each file rounded up) of the files now.
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${tree} ${tree}/*)
  list(SORT files)
  set(sums "")
  set(kibibytes 0)
  foreach(file IN LISTS files)
    if(file MATCHES "^DEBIAN/")
      continue()
    endif()
    file(MD5 ${tree}/${file} sum)
    string(APPEND sums "${sum}  ${file}\n")
    file(SIZE ${tree}/${file} bytes)
    math(EXPR kibibytes "${kibibytes} + (${bytes} + 1023) / 1024")
  endforeach()
  file(WRITE ${tree}/DEBIAN/md5sums "${sums}")

  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "Installed-Size: [0-9]+" "Installed-Size: ${kibibytes}" control "${control}")
  if(NOT control MATCHES "\nMulti-Arch:")
    string(REGEX REPLACE "(Architecture: [^\n]+\n)" "\\1Multi-Arch: same\n" control "${control}")
  endif()
  file(WRITE ${tree}/DEBIAN/control "${control}")

  file(REMOVE ${package})
  execute_process(COMMAND ${QUORVA_DPKG_DEB} --root-owner-group --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${CPACK_PACKAGE_DIRECTORY}/repack)
endforeach()
