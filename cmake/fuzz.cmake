# libFuzzer targets. Every fuzz/NAME.cpp becomes the program fuzz_NAME and the CTest test of the
# same name, which runs it over the seed inputs in fuzz/corpus/NAME/.
if(NOT BURROW_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "BURROW_FUZZ needs clang: configure with CC=clang CXX=clang++")
endif()
if(NOT BURROW_SANITIZE)
  message(WARNING "BURROW_FUZZ without BURROW_SANITIZE: the engine code is fuzzed without AddressSanitizer")
endif()

# The code under test lives in the engine and in the game's saved state and promotion list, so
# that is where the fuzzer needs its coverage feedback. The rest of the game, which no fuzzer
# reaches, stays without it: every test of this build runs through the game, and the feedback
# (a hook at each comparison) slowed the game's tests by a quarter. The instrumentation's hooks
# are weak symbols of the sanitizer runtime, which the interface link option brings to every
# other program linking the engine.
target_compile_options(burrow_engine PRIVATE -fsanitize=fuzzer-no-link)
file(GLOB FUZZED_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/state/*.cpp ${CMAKE_SOURCE_DIR}/game/promo/*.cpp)
set_property(SOURCE ${FUZZED_GAME_SOURCES} APPEND PROPERTY COMPILE_OPTIONS -fsanitize=fuzzer-no-link)
# clang refuses a precompiled header built without the feedback in a unit with it.
set_property(SOURCE ${FUZZED_GAME_SOURCES} PROPERTY SKIP_PRECOMPILE_HEADERS ON)
target_link_options(burrow_engine INTERFACE -fsanitize=fuzzer-no-link)

# Inputs are kept small, but a reader with a size limit is fed inputs on both sides of it.
set(FUZZ_MAX_LEN_promo_fuzz 80000)  # the promotion list's limit is 64 KiB

# The page's text is fitted at sizes from a continuous range, so the font caches grow with almost
# every input, and libFuzzer's leak check after each such input (a whole-heap scan) was nearly all
# of this fuzzer's time (3000 runs: 55 s with it, 2.3 s without). LeakSanitizer still looks for
# leaks when the run ends and fails it on any; only the input that leaked is no longer named.
set(FUZZ_OPTIONS_page_fuzz -detect_leaks=0)

file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*.cpp)
foreach(src ${FUZZ_SOURCES})
  get_filename_component(fname ${src} NAME_WE)
  set(target fuzz_${fname})
  add_executable(${target} ${src})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE burrow_game burrow_paths)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set(max_len 4096)
  if(DEFINED FUZZ_MAX_LEN_${fname})
    set(max_len ${FUZZ_MAX_LEN_${fname}})
  endif()

  # New inputs the fuzzer finds go to the first folder, which is in the build tree, so a test
  # run never rewrites the committed seeds; crash inputs land beside it.
  set(work ${CMAKE_BINARY_DIR}/fuzz/${fname}/corpus)
  file(MAKE_DIRECTORY ${work})
  set(seeds ${CMAKE_SOURCE_DIR}/fuzz/corpus/${fname})
  if(NOT IS_DIRECTORY ${seeds})
    message(WARNING "${target}: no seed folder fuzz/corpus/${fname}; fuzzing from nothing")
    set(seeds "")
  endif()
  add_test(NAME ${target}
           COMMAND ${target} -runs=20000 -max_len=${max_len} -timeout=10 ${FUZZ_OPTIONS_${fname}}
                   -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz/${fname}/ ${work} ${seeds})
  # The fuzzers are among the longest tests: started first, they do not run alone at the end.
  set_tests_properties(${target} PROPERTIES TIMEOUT 900 LABELS fuzz COST 1500)
endforeach()
