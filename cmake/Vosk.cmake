# Shared build settings and helpers for every library, test and tool.

set(VOSK_WARNINGS -Wall -Wextra -Wno-unused-parameter)
# CI builds the project's own code with warnings as errors (scripts/test.sh turns it on).
option(VOSK_WARNINGS_AS_ERRORS "Treat the project's own warnings as errors" OFF)
if(VOSK_WARNINGS_AS_ERRORS)
  list(APPEND VOSK_WARNINGS -Werror)
endif()
# Options for the test programs' own files, after the build type's: scripts/test.sh gives -Og,
# which compiles the test batches in a fifth less CPU than -O1 (docs/testing.md, "CI's time").
# The libraries the tests link keep the build type's options.
set(VOSK_TEST_COMPILE_OPTIONS "" CACHE STRING "Compile options of the test files (a list)")
set(VOSK_TEST_OPTIONS ${VOSK_WARNINGS} ${VOSK_TEST_COMPILE_OPTIONS})

if(VOSK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VOSK_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
  # GCC warns that ThreadSanitizer does not model the memory fence in Asio's handler calls. The
  # match's io_context is run by the main thread alone, so that fence orders nothing between
  # threads here.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(-Wno-tsan)
  endif()
endif()

find_package(Threads REQUIRED)

# lld links the sanitized test binaries several times faster than the default linker; where it
# is not installed the default one links. VOSK_LLD=OFF keeps the default.
option(VOSK_LLD "Link with lld when it is installed" ON)
find_program(VOSK_LLD_PROGRAM ld.lld)
if(VOSK_LLD AND VOSK_LLD_PROGRAM)
  add_link_options(-fuse-ld=lld)
endif()

option(VOSK_UNITY_LIBRARIES "Compile each library's files in batches (unity build)" ON)
set(VOSK_LIBRARY_BATCH 8 CACHE STRING "Library files compiled as one unit in a unity build")

# vosk_library(<target> [DIRS <folders...>] [FILES <files...>] [EXCLUDE <files...>]
#              [APART <files...>] [DEPS <targets...>])
# A static library of every .cpp in the calling folder (or in the named folders, relative to
# it) except tests (*_test.cpp), benchmarks (*_bench.cpp), fuzz targets (*_fuzz.cpp) and the
# excluded files; or of the named FILES only.
# The files are compiled VOSK_LIBRARY_BATCH at a time as one unit: most of a file's compile
# goes to the headers it shares with its neighbours, which a batch reads and instantiates once
# (a cold build of the libraries takes 40 % less CPU). A file that defines a name an
# earlier file of the library defines too (a constant or helper in an anonymous namespace, a
# registration flag), or that gives a type of its own anonymous namespace to a class of a
# header, is named in APART and compiled alone.
function(vosk_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;FILES;EXCLUDE;APART;DEPS" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS .)
  endif()
  set(sources)
  if(ARG_FILES)
    foreach(file ${ARG_FILES})
      list(APPEND sources ${CMAKE_CURRENT_SOURCE_DIR}/${file})
    endforeach()
  else()
    foreach(dir ${ARG_DIRS})
      file(GLOB found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
      list(APPEND sources ${found})
    endforeach()
  endif()
  foreach(excluded ${ARG_EXCLUDE})
    string(REPLACE "." "\\." pattern "/${excluded}")
    list(FILTER sources EXCLUDE REGEX "${pattern}$")
  endforeach()
  list(FILTER sources EXCLUDE REGEX "_(test|bench|fuzz)\\.cpp$")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${VOSK_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  if(ARG_APART)
    set_source_files_properties(${ARG_APART} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
  endif()
  if(VOSK_UNITY_LIBRARIES)
    cmake_language(EVAL CODE
      "cmake_language(DEFER CALL _vosk_unity_batches [==[${target}]==] ${VOSK_LIBRARY_BATCH})")
  endif()
endfunction()

# vosk_hook_library(<target> [DIRS, FILES, EXCLUDE and DEPS as vosk_library])
# A library whose files register themselves from static initialisers that nothing else
# references (platform hooks, file makers). <target> is an interface over the archive
# <target>_archive, linked whole, so every program that links <target> keeps every
# registration.
function(vosk_hook_library target)
  vosk_library(${target}_archive ${ARGN})
  add_library(${target} INTERFACE)
  target_link_libraries(${target} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${target}_archive>")
endfunction()

option(VOSK_TEST_GROUPS "Run a test binary's tests a suite at a time, one process a group" ON)
set(VOSK_TEST_GROUP_SIZE 16 CACHE STRING "Most tests run in one process")

option(VOSK_UNITY_TESTS "Compile each folder's test files in batches (unity build)" ON)
set(VOSK_TEST_BATCH 8 CACHE STRING "Test files compiled as one unit in a unity build")

# vosk_tests(<target> DEPS <targets...> [EXCLUDE <files...>] [THREADS] [THREADED <files...>]
#            [TSAN_SUITES <regex>] [COST <n>] [GROUP <n>])
# One test binary of every *_test.cpp in the calling folder but the excluded ones (which a
# folder builds into a binary of their own). Its main (tests/support) selects
# the headless GL platform and OpenAL Soft's null device.
# The files are compiled VOSK_TEST_BATCH at a time as one unit (CMake's unity build): a test
# file spends most of its compile time on the inline code of the headers it shares with its
# neighbours, which a batch compiles once. A file that defines a name another test file of its
# folder defines too (a constant, a helper in an anonymous namespace) is named in
# vosk_tests_apart and compiled alone.
# The ThreadSanitizer run covers the code that starts threads: THREADS labels the whole binary
# "threads"; THREADED puts the named files into a binary of their own, <target>_threads, with
# that label, when the rest of the folder's tests run on one thread. Every labelled binary is
# listed in <build>/thread_test_targets.txt, which scripts/test.sh builds and runs.
# TSAN_SUITES names, as a regular expression over suite names, the suites of a THREADS binary
# that the ThreadSanitizer run takes; the others carry the label "tsan_skip" and stay out of it.
# A pattern that matches none of the binary's suites fails its ctest runs (a test
# <target>_TSAN_SUITES_MATCH_NONE), as does a binary that lists no test (<target>_LISTS_NO_TESTS).
# COST tells ctest to start the binary's tests early (tests/support/test_costs.txt sets it for
# single tests and suites); GROUP runs at most that many tests of a
# suite in one process (VOSK_TEST_GROUP_SIZE by default), for a binary whose tests are long.
function(vosk_tests target)
  if(NOT VOSK_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "THREADS" "COST;GROUP;TSAN_SUITES" "DEPS;EXCLUDE;THREADED" ${ARGN})
  # Read by _vosk_test_groups, for this target's binaries.
  set(vosk_tsan_suites "${ARG_TSAN_SUITES}")
  if(NOT ARG_GROUP)
    set(ARG_GROUP ${VOSK_TEST_GROUP_SIZE})
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  foreach(excluded ${ARG_EXCLUDE} ${ARG_THREADED})
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${excluded})
  endforeach()
  if(sources)
    _vosk_test_binary(${target} "${sources}" "${ARG_DEPS}" "${ARG_COST}" ${ARG_GROUP}
                      ${ARG_THREADS})
  endif()
  if(ARG_THREADED)
    _vosk_test_binary(${target}_threads "${ARG_THREADED}" "${ARG_DEPS}" "${ARG_COST}" ${ARG_GROUP}
                      TRUE)
  endif()
endfunction()

# vosk_tests_apart(<files...>)
# Test files of the calling folder compiled each on its own, outside the batches of its test
# binary: each defines a name that an earlier file of the folder defines too.
function(vosk_tests_apart)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

function(_vosk_test_binary target sources deps cost group threads)
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${VOSK_TEST_OPTIONS})
  target_link_libraries(${target} PRIVATE ${deps} vosk_test_support GTest::gmock)
  # After the folder's own lines, which may name files apart or add definitions after this call.
  if(VOSK_UNITY_TESTS)
    cmake_language(EVAL CODE
      "cmake_language(DEFER CALL _vosk_unity_batches [==[${target}]==] ${VOSK_TEST_BATCH})")
  endif()
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _vosk_relative_paths [==[${target}]==])")
  # The tests run in many short processes: a position-independent test binary spends about a
  # fifth of a short test's time relocating itself at start, a fixed-address one none.
  # ThreadSanitizer wants position-independent programs.
  if(NOT VOSK_TSAN)
    target_link_options(${target} PRIVATE -no-pie)
  endif()
  # A fresh build folder has no timings yet: ctest starts the costlier tests first. Each binary's
  # name is a label of its tests (ctest -L <binary>).
  set(labels ${target})
  if(threads)
    list(APPEND labels threads)
    vosk_thread_test_target(${target})
  endif()
  _vosk_test_groups(${target} "${labels}" "${cost}" ${group})
endfunction()

# The unity batches of a library or test binary, `size` files each, written by the build's
# configure step. CMake's own unity files include each file by its absolute path, which names
# the clone's folder and so misses the compiler cache in any other clone; these include it by
# its path in the source tree, found through the tree's include folder. A batched file stays a
# source of the target (the layer check reads them), as a header. Called when the folder's
# lines are done, after any per-file definitions.
function(_vosk_unity_batches target size)
  # A batched file is a header to every target of the folder: a file another target of the
  # folder compiles too stays a source.
  set(shared)
  get_directory_property(neighbours BUILDSYSTEM_TARGETS)
  foreach(neighbour ${neighbours})
    get_target_property(type ${neighbour} TYPE)
    if(NOT neighbour STREQUAL target AND NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(theirs ${neighbour} SOURCES)
      foreach(source ${theirs})
        get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
        list(APPEND shared ${path})
      endforeach()
    endif()
  endforeach()
  get_target_property(sources ${target} SOURCES)
  set(batched)
  set(paths)
  foreach(source ${sources})
    get_filename_component(path ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    get_source_file_property(apart ${path} SKIP_UNITY_BUILD_INCLUSION)
    # A file with definitions or options of its own is compiled with them, alone.
    get_source_file_property(definitions ${path} COMPILE_DEFINITIONS)
    get_source_file_property(options ${path} COMPILE_OPTIONS)
    list(FIND shared ${path} elsewhere)
    if(NOT apart AND NOT definitions AND NOT options AND elsewhere EQUAL -1 AND
       path MATCHES "\\.cpp$")
      list(APPEND paths ${path})
      file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${path})
      list(APPEND batched ${relative})
    endif()
  endforeach()
  list(LENGTH batched total)
  # One file gains nothing from a batch.
  if(total LESS 2)
    return()
  endif()
  set_source_files_properties(${paths} PROPERTIES HEADER_FILE_ONLY ON)
  set(first 0)
  while(first LESS total)
    list(SUBLIST batched ${first} ${size} files)
    list(TRANSFORM files REPLACE "(.+)" "#include \"\\1\"\n")
    list(JOIN files "" content)
    set(batch ${CMAKE_CURRENT_BINARY_DIR}/${target}_unity/unity_${first}.cxx)
    # Written only when its text changes, so a new configure recompiles nothing.
    file(CONFIGURE OUTPUT ${batch} CONTENT "${content}")
    target_sources(${target} PRIVATE ${batch})
    math(EXPR first "${first} + ${size}")
  endwhile()
endfunction()

# A test binary's definitions that name a file or folder of the tree ("<dir>/data", a source
# folder) are rewritten relative to the binary's folder, where its tests run (ctest starts them
# there, and the tests' main moves there): a path that names the clone's folder would differ
# in every clone, and so would every unit that uses it, missing the compiler cache.
function(_vosk_relative_paths target)
  get_target_property(definitions ${target} COMPILE_DEFINITIONS)
  get_target_property(folder ${target} BINARY_DIR)
  if(NOT definitions)
    return()
  endif()
  set(rewritten)
  foreach(definition ${definitions})
    if(definition MATCHES "^([A-Za-z_0-9]+)=\"(/[^\"$]*)\"$")
      set(name ${CMAKE_MATCH_1})
      set(path ${CMAKE_MATCH_2})
      string(FIND "${path}/" "${PROJECT_SOURCE_DIR}/" in_source)
      string(FIND "${path}/" "${PROJECT_BINARY_DIR}/" in_build)
      if(in_source EQUAL 0 OR in_build EQUAL 0)
        file(RELATIVE_PATH path ${folder} ${path})
        set(definition "${name}=\"${path}\"")
      endif()
    endif()
    list(APPEND rewritten "${definition}")
  endforeach()
  set_property(TARGET ${target} PROPERTY COMPILE_DEFINITIONS "${rewritten}")
endfunction()

# Registers a test binary's tests with ctest: the tests of a suite in groups of at most
# <size>, one process each (cmake/VoskTestGroups.cmake says why), each test that
# tests/support/own_process.txt or tsan_skips.txt names on its own, each that test_costs.txt
# names with its cost. ctest lists the binary's tests again when the binary, the lists, the
# script or the group size changed since. With VOSK_TEST_GROUPS=OFF every
# test is a ctest test of its own.
function(_vosk_test_groups target labels cost size)
  if(NOT VOSK_TEST_GROUPS)
    set(size 1)
  endif()
  set(base ${CMAKE_CURRENT_BINARY_DIR}/${target})
  set(script ${PROJECT_SOURCE_DIR}/cmake/VoskTestGroups.cmake)
  set(alone ${PROJECT_SOURCE_DIR}/tests/support/own_process.txt)
  set(skips ${PROJECT_SOURCE_DIR}/tests/support/tsan_skips.txt)
  set(costs ${PROJECT_SOURCE_DIR}/tests/support/test_costs.txt)
  set(inputs)
  # This file too: it holds the group size.
  foreach(input "$<TARGET_FILE:${target}>" ${script} ${alone} ${skips} ${costs}
                ${base}_include.cmake)
    string(APPEND inputs " [==[${input}]==]")
  endforeach()
  string(CONCAT content
    "set(stale FALSE)\n"
    "foreach(input${inputs})\n"
    "  if(NOT EXISTS [==[${base}_tests.cmake]==] OR \"\${input}\" IS_NEWER_THAN [==[${base}_tests.cmake]==])\n"
    "    set(stale TRUE)\n"
    "  endif()\n"
    "endforeach()\n"
    "if(stale AND EXISTS [==[$<TARGET_FILE:${target}>]==])\n"
    "  execute_process(COMMAND [==[${CMAKE_COMMAND}]==] -D [==[TEST_BINARY=$<TARGET_FILE:${target}>]==]\n"
    "    -D [==[TARGET=${target}]==] -D [==[TEST_FILE=${base}_tests.cmake]==]\n"
    "    -D [==[WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}]==]\n"
    "    -D GROUP_SIZE=${size} -D [==[ALONE_FILES=${alone}]==] -D [==[SKIP_FILES=${skips}]==]\n"
    "    -D [==[COST_FILE=${costs}]==]\n"
    "    -D [==[LABELS=${labels}]==] -D [==[TSAN_SUITES=${vosk_tsan_suites}]==]\n"
    "    -D [==[COST=${cost}]==] -P [==[${script}]==] RESULT_VARIABLE listed)\n"
    "  if(NOT listed EQUAL 0)\n"
    "    file(REMOVE [==[${base}_tests.cmake]==])\n"
    "  endif()\n"
    "endif()\n"
    # A program whose tests cannot be listed stands as one failing test under the program's
    # labels, so that a run picking tests by label (the ThreadSanitizer run's "threads") fails
    # rather than leaving the program out.
    "if(EXISTS [==[${base}_tests.cmake]==])\n"
    "  include([==[${base}_tests.cmake]==])\n"
    "else()\n"
    "  add_test(${target}_NOT_LISTED [==[${CMAKE_COMMAND}]==] -P [==[${base}_not_listed.cmake]==])\n"
    "  set_tests_properties(${target}_NOT_LISTED PROPERTIES LABELS \"${labels}\")\n"
    "endif()\n")
  file(GENERATE OUTPUT ${base}_include.cmake CONTENT "${content}")
  string(CONCAT failure
    "message(FATAL_ERROR \"The tests of ${target} could not be listed: it was not built, or its \"\n"
    "  \"--gtest_list_tests failed (ctest printed why when it listed them).\")\n")
  file(CONFIGURE OUTPUT ${base}_not_listed.cmake CONTENT "${failure}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${base}_include.cmake)
endfunction()

# Lists a target the ThreadSanitizer run builds (a test binary with the label "threads", or a
# program such a binary starts).
function(vosk_thread_test_target target)
  set_property(GLOBAL APPEND PROPERTY VOSK_THREAD_TEST_TARGETS "${target}\n")
  get_property(deferred GLOBAL PROPERTY VOSK_THREAD_LIST_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY VOSK_THREAD_LIST_DEFERRED TRUE)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _vosk_write_thread_list)
  endif()
endfunction()

function(_vosk_write_thread_list)
  get_property(lines GLOBAL PROPERTY VOSK_THREAD_TEST_TARGETS)
  string(REPLACE ";" "" lines "${lines}")
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/thread_test_targets.txt CONTENT "${lines}")
endfunction()

# libFuzzer targets. A separate clang build with -DVOSK_FUZZ=ON -DVOSK_SANITIZE=ON
# -DVOSK_BUILD_TESTS=OFF (scripts/test.sh makes one) instruments every library for coverage,
# so a target only lists its own sources and the libraries it feeds.
option(VOSK_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(VOSK_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# vosk_fuzz_target(<name> SOURCES <files...> DEPS <targets...> CORPUS <seed folder>
#                  [WEIGHT <n>])
# A libFuzzer program, registered in <build>/fuzz_targets.txt (one "name<TAB>binary<TAB>seed
# folder<TAB>weight" line per target) where scripts/test.sh finds, builds and runs every target.
# The seed folder is relative to the calling folder; the run only reads it. A target's share of
# the run's fuzzing time is its WEIGHT (1 by default): a target that runs a whole place or makes
# textures for each input gets more, so that it passes over its seeds several times.
function(vosk_fuzz_target name)
  if(NOT VOSK_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS;WEIGHT" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_WEIGHT)
    set(ARG_WEIGHT 1)
  endif()
  if(NOT ARG_SOURCES OR NOT ARG_CORPUS)
    message(FATAL_ERROR "vosk_fuzz_target(${name}) needs SOURCES and CORPUS")
  endif()
  get_filename_component(corpus ${ARG_CORPUS} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT IS_DIRECTORY ${corpus})
    message(FATAL_ERROR "vosk_fuzz_target(${name}): no seed folder ${corpus}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${VOSK_WARNINGS})
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY VOSK_FUZZ_TARGET_LINES
               "${name}\t$<TARGET_FILE:${name}>\t${corpus}\t${ARG_WEIGHT}\n")
  get_property(deferred GLOBAL PROPERTY VOSK_FUZZ_LIST_DEFERRED)
  if(NOT deferred)
    set_property(GLOBAL PROPERTY VOSK_FUZZ_LIST_DEFERRED TRUE)
    cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _vosk_write_fuzz_list)
  endif()
endfunction()

# Runs once, after the whole tree is configured.
function(_vosk_write_fuzz_list)
  get_property(lines GLOBAL PROPERTY VOSK_FUZZ_TARGET_LINES)
  string(REPLACE ";" "" lines "${lines}")
  file(GENERATE OUTPUT ${PROJECT_BINARY_DIR}/fuzz_targets.txt CONTENT "${lines}")
endfunction()

# <build>/link_layers.txt: every target of the tree with the files it compiles and the targets it
# links directly, which scripts/check-layers.sh reads as the one list of layers. Lines:
# "target<TAB>name<TAB>type", "source<TAB>name<TAB>file", "link<TAB>name<TAB>target linked";
# paths relative to the source tree, links to imported (outside) libraries left out.
function(_vosk_collect_targets dir out)
  get_property(here DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subdirs})
    _vosk_collect_targets(${sub} found)
    list(APPEND here ${found})
  endforeach()
  set(${out} ${here} PARENT_SCOPE)
endfunction()

function(_vosk_write_link_layers)
  _vosk_collect_targets(${PROJECT_SOURCE_DIR} targets)
  set(lines)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    string(APPEND lines "target\t${target}\t${type}\n")
    get_target_property(source_dir ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    if(NOT sources)
      set(sources)
    endif()
    foreach(source ${sources})
      get_filename_component(source ${source} ABSOLUTE BASE_DIR ${source_dir})
      file(RELATIVE_PATH source ${PROJECT_SOURCE_DIR} ${source})
      string(APPEND lines "source\t${target}\t${source}\n")
    endforeach()
    set(links)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(found ${target} ${property})
      if(found)
        list(APPEND links ${found})
      endif()
    endforeach()
    # $<LINK_ONLY:x> and $<LINK_LIBRARY:feature,x> still name x; the list splits the latter.
    string(REGEX REPLACE "\\$<LINK_ONLY:([^>]*)>" "\\1" links "${links}")
    string(REGEX REPLACE "\\$<LINK_LIBRARY:[^,>]*,([^>]*)>" "\\1" links "${links}")
    list(REMOVE_DUPLICATES links)
    foreach(link ${links})
      if(TARGET ${link})
        get_target_property(imported ${link} IMPORTED)
        if(NOT imported)
          string(APPEND lines "link\t${target}\t${link}\n")
        endif()
      endif()
    endforeach()
  endforeach()
  file(WRITE ${PROJECT_BINARY_DIR}/link_layers.txt "${lines}")
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL _vosk_write_link_layers)
