# Shared build settings and helpers for every library, test and tool.

set(VOSK_WARNINGS -Wall -Wextra -Wno-unused-parameter)

if(VOSK_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
if(VOSK_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

find_package(Threads REQUIRED)

# vosk_library(<target> [DEPS <targets...>] [SYSTEM_DEPS <targets...>])
# A static library of every .cpp in the calling folder except tests (*_test.cpp),
# benchmarks (*_bench.cpp) and fuzz targets (*_fuzz.cpp).
function(vosk_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "_(test|bench|fuzz)\\.cpp$")
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${VOSK_WARNINGS})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# vosk_tests(<target> DEPS <targets...>)
# One test binary of every *_test.cpp in the calling folder. Its main (tests/support) selects
# the headless GL platform and OpenAL Soft's null device.
function(vosk_tests target)
  if(NOT VOSK_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources})
  target_compile_options(${target} PRIVATE ${VOSK_WARNINGS})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} vosk_test_support GTest::gmock)
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60)
endfunction()

# vosk_game_library(<target> [DEPS <targets...>])
# The static library of one game folder. The game's folders call each other in a cycle (levels
# pick maps, maps hold heroes and actors, screens hold levels), so every game library and
# vosk_game_app link each other: CMake links such a cycle as one group, scanned repeatedly.
# Whatever links vosk_game_app (the host, any game test) gets every game folder.
function(vosk_game_library target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  vosk_library(${target} DEPS vosk_app ${ARG_DEPS})
  if(target STREQUAL "vosk_game_app")
    set_property(TARGET vosk_game_app PROPERTY LINK_INTERFACE_MULTIPLICITY 4)
  else()
    target_link_libraries(${target} PUBLIC vosk_game_app)
    target_link_libraries(vosk_game_app PUBLIC ${target})
  endif()
endfunction()
