# The soak: hours of game time played at random on the headless runtime, every screen reached,
# what the game holds sampled as it goes.
add_library(soak_lib STATIC ${CMAKE_SOURCE_DIR}/tools/soak/Soak.cpp)
target_link_libraries(soak_lib PUBLIC burrow_game burrow_paths)
target_include_directories(soak_lib PUBLIC ${CMAKE_SOURCE_DIR}/tools/soak)
add_executable(burrow_soak ${CMAKE_SOURCE_DIR}/tools/soak/main.cpp)
target_link_libraries(burrow_soak PRIVATE soak_lib)
if(TARGET burrow_sounds)
  add_dependencies(burrow_soak burrow_sounds)
endif()
add_executable(soak_tests ${CMAKE_SOURCE_DIR}/tests/tools/soak_test.cpp)
target_link_libraries(soak_tests PRIVATE soak_lib GTest::gtest GTest::gtest_main)
# The soak's runs are the longest tests: a high cost starts them first rather than last, so on a
# machine of few cores they do not run alone at the end.
gtest_discover_tests(soak_tests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 COST 100)
# The short soak of the test command: half an hour of game time, every screen, sampled every
# five game minutes after a ten-minute warm-up, one restart. The long one is in the README.
add_test(NAME Soak.HalfAGameHour COMMAND burrow_soak --hours 0.5 --seed 1 --sample-minutes 5 --warmup-minutes 10
                                        --restart-minutes 15)
set_tests_properties(Soak.HalfAGameHour PROPERTIES TIMEOUT 600 COST 1000)
