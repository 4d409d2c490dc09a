# The Debian build takes the distribution's compiler and linker flags
# (hardening: stack protector, fortified calls, read-only relocations, bind
# now) from dpkg-buildflags, as a package built by its tools would.
find_program(QUORVA_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
function(quorva_buildflags variable flag)
  execute_process(COMMAND ${QUORVA_DPKG_BUILDFLAGS} --get ${flag}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(${variable} "${value}" PARENT_SCOPE)
endfunction()
set(ENV{DEB_BUILD_MAINT_OPTIONS} "hardening=+all")
quorva_buildflags(QUORVA_DEB_CPPFLAGS CPPFLAGS)
quorva_buildflags(QUORVA_DEB_CFLAGS CFLAGS)
quorva_buildflags(QUORVA_DEB_CXXFLAGS CXXFLAGS)
quorva_buildflags(QUORVA_DEB_LDFLAGS LDFLAGS)
string(APPEND CMAKE_C_FLAGS " ${QUORVA_DEB_CPPFLAGS} ${QUORVA_DEB_CFLAGS}")
string(APPEND CMAKE_CXX_FLAGS " ${QUORVA_DEB_CPPFLAGS} ${QUORVA_DEB_CXXFLAGS}")
string(APPEND CMAKE_EXE_LINKER_FLAGS " ${QUORVA_DEB_LDFLAGS}")
string(APPEND CMAKE_SHARED_LINKER_FLAGS " ${QUORVA_DEB_LDFLAGS}")
