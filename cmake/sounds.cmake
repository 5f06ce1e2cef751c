# Sounds are generated at build time from the JSON recipes in assets/sounds by sfxgen, a small
# synthesiser, so the repository holds no recorded audio and every sound can be edited as text.

add_library(burrow_sfx STATIC ${CMAKE_SOURCE_DIR}/tools/sfxgen/Synth.cpp)
target_include_directories(burrow_sfx PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(burrow_sfx PUBLIC nlohmann_json::nlohmann_json)

add_executable(sfxgen ${CMAKE_SOURCE_DIR}/tools/sfxgen/main.cpp)
target_link_libraries(sfxgen PRIVATE burrow_sfx)

file(GLOB SOUND_RECIPES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/sounds/*.json)
set(SOUNDS_STAMP ${CMAKE_BINARY_DIR}/sounds/.generated)
add_custom_command(
  OUTPUT ${SOUNDS_STAMP}
  COMMAND sfxgen --all ${CMAKE_SOURCE_DIR}/assets/sounds ${CMAKE_BINARY_DIR}/sounds
  COMMAND ${CMAKE_COMMAND} -E touch ${SOUNDS_STAMP}
  DEPENDS sfxgen ${SOUND_RECIPES}
  COMMENT "Generating sounds from assets/sounds"
  VERBATIM)
add_custom_target(burrow_sounds ALL DEPENDS ${SOUNDS_STAMP})

# The synthesiser's own tests; they also render the shipped recipes and check their levels.
if(EXISTS ${CMAKE_SOURCE_DIR}/tests/tools/sfxgen_test.cpp)
  enable_testing()
  include(GoogleTest)
  add_executable(sfxgen_tests ${CMAKE_SOURCE_DIR}/tests/tools/sfxgen_test.cpp)
  target_link_libraries(sfxgen_tests PRIVATE burrow_sfx GTest::gtest GTest::gtest_main)
  target_compile_definitions(sfxgen_tests PRIVATE BURROW_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                                  SFXGEN_PATH="$<TARGET_FILE:sfxgen>")
  add_dependencies(sfxgen_tests sfxgen)
  gtest_discover_tests(sfxgen_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endif()

# The game names its sounds with compile-time constants that must match a recipe: the recipe
# names are written into a header the constants are checked against, so an unknown name does not
# build. Rewritten only when the set of recipes changes.
set(SOUND_NAMES_INC ${CMAKE_BINARY_DIR}/generated/game/base/SoundRecipes.inc)
set(SOUND_NAMES_TEXT "// Generated from assets/sounds/*.json by cmake/sounds.cmake; do not edit.\n")
foreach(recipe ${SOUND_RECIPES})
  get_filename_component(sound_name ${recipe} NAME_WE)
  string(APPEND SOUND_NAMES_TEXT "\"${sound_name}\",\n")
endforeach()
file(CONFIGURE OUTPUT ${SOUND_NAMES_INC} CONTENT "${SOUND_NAMES_TEXT}" @ONLY)
if(TARGET burrow_game)
  target_include_directories(burrow_game PUBLIC ${CMAKE_BINARY_DIR}/generated)
endif()
