# What each benchmark program of its own build tree shares: the library from
# the checkout, built with it (no tests, tool or packages), and a program on
# it with the project's warnings.
#   quorva_bench_program(<name> <source> <layer target>...)
set(QUORVA_RUN_TESTS OFF CACHE BOOL "" FORCE)
add_subdirectory(${CMAKE_CURRENT_LIST_DIR}/.. quorva EXCLUDE_FROM_ALL)

function(quorva_bench_program name source)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Werror)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()
