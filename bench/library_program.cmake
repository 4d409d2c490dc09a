# What each benchmark program of its own build tree shares: the library from
# the checkout, built with it (no tests, tool or packages), and a program on
# it with the project's warnings. QUORVA_SOURCE, when set, names another
# checkout to build instead (bench/versus builds an older revision so).
#   quorva_bench_program(<name> <source> <layer target>...)
set(QUORVA_RUN_TESTS OFF CACHE BOOL "" FORCE)
if(NOT DEFINED QUORVA_SOURCE)
  set(QUORVA_SOURCE ${CMAKE_CURRENT_LIST_DIR}/..)
endif()
add_subdirectory(${QUORVA_SOURCE} quorva EXCLUDE_FROM_ALL)

function(quorva_bench_program name source)
  add_executable(${name} ${source})
  target_compile_options(${name} PRIVATE -Wall -Wextra -Werror)
  target_link_libraries(${name} PRIVATE ${ARGN})
endfunction()
