# Labels by kind for the discovered GoogleTest cases, beside each case's own
# layer (the suite's name: `ctest -L scan`):
#
#   threads    starts threads: the fit check's walk (SumContent, the tool's
#              run), a thread of the test's own or a LinkSwapper. The tsan
#              step runs these.
#   root       from a file that mounts a file system or drops privilege:
#              such cases run whole only as root and skip with a message
#              otherwise (the file's other suites carry the label too).
#   scale      a tree of 100,000 entries or thousands of levels.
#   wine-skip  skips itself under wine.
#   exhaustive fails every call of an operation in turn, each in a tree of
#              its own: minutes under the sanitizers and wine, so these
#              cases may take 20 minutes where others must end in 5.
#
# threads and root are read from the test files themselves, so a new test
# carries them without an edit here: every GoogleTest suite a file declares
# (TEST, TEST_F, TEST_P) gets the label of each marker the file holds. scale
# and wine-skip name their cases below ("Suite.Case" patterns). The cases are only known once ctest
# discovers them, so the labels are set by a script ctest reads after the
# discovered cases (tests/<build>/test_labels.cmake).

set(QUORVA_LABEL_MARKERS
    "threads=std::thread|std::async|LinkSwapper|SumContent\\(|tool_run\\.h|tool/fit_check\\.h"
    "root=TmpfsMount|BindMount|MayMount|VolumeImage|geteuid\\(\\)|Unprivileged")
set(QUORVA_LABEL_NAMES
    "scale=(DeepChainTest|DeepChain|WideDirectory|RemoveDirectoryTreeBounded|TreeScale|SiblingChain|WayUpChain)\\.|ParallelWalk\\.DirectoryOfAHundredThousand"
    "wine-skip=WideDirectory\\.|TreeScale\\."
    "exhaustive=EngineFaults\\.")

# The GoogleTest suites the sources declare, as ctest names them: "Suite." or,
# for a parameterized one, "Prefix/Suite.".
function(quorva_declared_suites out)
  set(suites "")
  foreach(source IN LISTS ARGN)
    file(READ ${source} text)
    string(REGEX MATCHALL "TEST(_F|_P)?\\([A-Za-z0-9_]+," declarations "${text}")
    foreach(declaration IN LISTS declarations)
      string(REGEX REPLACE "^TEST(_F|_P)?\\(([A-Za-z0-9_]+),$" "\\2" suite "${declaration}")
      list(APPEND suites ${suite})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(${out} ${suites} PARENT_SCOPE)
endfunction()

# Records the labels of one suite program's sources for quorva_write_labels.
function(quorva_label_tests target layer)
  # The labels follow the files' text: an edit that adds a thread labels anew.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
  set(rules "")
  foreach(marker IN LISTS QUORVA_LABEL_MARKERS)
    string(REGEX REPLACE "=.*" "" label "${marker}")
    string(REGEX REPLACE "^[^=]*=" "" pattern "${marker}")
    set(marked "")
    foreach(source IN LISTS ARGN)
      file(READ ${source} text)
      if(text MATCHES "${pattern}")
        list(APPEND marked ${source})
      endif()
    endforeach()
    if(marked)
      quorva_declared_suites(suites ${marked})
      if(suites AND label STREQUAL "threads")
        set_property(GLOBAL APPEND PROPERTY QUORVA_THREAD_PROGRAMS ${target})
      endif()
      if(suites)
        string(REPLACE ";" "|" suites "${suites}")
        string(APPEND rules "  [==[${label}]==] [==[^([^/.]*/)?(${suites})\\.]==]\n")
      endif()
    endif()
  endforeach()
  foreach(named IN LISTS QUORVA_LABEL_NAMES)
    string(REGEX REPLACE "=.*" "" label "${named}")
    string(REGEX REPLACE "^[^=]*=" "" names "${named}")
    string(APPEND rules "  [==[${label}]==] [==[^([^/.]*/)?(${names})]==]\n")
  endforeach()
  # ctest reads the script under the old policies (no project sets them
  # there), so it keeps to commands of every version: list(FIND), not IN_LIST.
  string(CONCAT script
         "set(rules\n  [==[${layer}]==] [==[.]==]\n${rules})\nforeach(test IN LISTS ${target}_TESTS)\n"
         "  set(labels \"\")\n  set(rest \${rules})\n  while(rest)\n"
         "    list(POP_FRONT rest label pattern)\n"
         "    if(test MATCHES \"\${pattern}\")\n      list(APPEND labels \${label})\n    endif()\n"
         "  endwhile()\n  set_tests_properties(\"\${test}\" PROPERTIES LABELS \"\${labels}\")\n"
         "  list(FIND labels exhaustive at)\n  if(NOT at EQUAL -1)\n"
         "    set_tests_properties(\"\${test}\" PROPERTIES TIMEOUT 1200)\n  endif()\nendforeach()\n")
  set_property(GLOBAL APPEND_STRING PROPERTY QUORVA_TEST_LABEL_SCRIPT "${script}")
endfunction()

# Writes the script and has ctest read it after every discovered case; and
# the programs that hold cases labelled threads, one a line, for the step
# that builds only those under ThreadSanitizer (thread_programs.txt).
function(quorva_write_labels)
  get_property(programs GLOBAL PROPERTY QUORVA_THREAD_PROGRAMS)
  string(REPLACE ";" "\n" programs "${programs}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/thread_programs.txt "${programs}\n")
  get_property(script GLOBAL PROPERTY QUORVA_TEST_LABEL_SCRIPT)
  set(file ${CMAKE_CURRENT_BINARY_DIR}/test_labels.cmake)
  file(WRITE ${file}.new "# Written by tests/labels.cmake: the labels of the discovered cases.\n${script}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${file})
endfunction()
