# 32-bit Linux build (i386, static): the shipped exe is 32-bit code, and this
# build runs the portable and POSIX code with the same 4-byte pointers, longs
# and size_t; natively where the kernel executes 32-bit programs, under
# user-mode emulation where it cannot.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
# 64-bit file offsets and times, as the Windows build has them: without these a
# file of 2 GiB or more, or a time after 2038, fails in the C library.
set(CMAKE_C_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
set(CMAKE_CXX_FLAGS_INIT "-m32 -D_FILE_OFFSET_BITS=64 -D_TIME_BITS=64")
# Static programs need no 32-bit loader or libraries on the host.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -static")
# Where the kernel cannot, ctest starts every test program and the tool
# through the emulator. The answer is the kernel's, asked once a build folder.
if(NOT DEFINED QUORVA_I386_NATIVE)
  execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/../scripts/runs-i386.sh RESULT_VARIABLE runs_i386)
  if(runs_i386 EQUAL 0)
    set(QUORVA_I386_NATIVE ON CACHE BOOL "The kernel runs the i386 build's programs itself")
  else()
    set(QUORVA_I386_NATIVE OFF CACHE BOOL "The kernel runs the i386 build's programs itself")
  endif()
endif()
if(NOT QUORVA_I386_NATIVE)
  find_program(QUORVA_QEMU_I386 NAMES qemu-i386-static qemu-i386 REQUIRED)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUORVA_QEMU_I386})
endif()
