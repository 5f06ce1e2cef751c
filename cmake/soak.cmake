# The soak: hours of game time played at random on the headless runtime, every screen reached,
# what the game holds sampled as it goes.
add_library(soak_lib STATIC ${CMAKE_SOURCE_DIR}/tools/soak/Soak.cpp)
target_link_libraries(soak_lib PUBLIC burrow_game)
target_include_directories(soak_lib PUBLIC ${CMAKE_SOURCE_DIR}/tools/soak)
add_executable(burrow_soak ${CMAKE_SOURCE_DIR}/tools/soak/main.cpp)
target_link_libraries(burrow_soak PRIVATE soak_lib)
if(TARGET burrow_sounds)
  add_dependencies(burrow_soak burrow_sounds)
endif()
