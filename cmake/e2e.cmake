# The comparison of window photographs with their references: what a good run changes passes,
# what a broken drawing changes fails. (The play in a real window itself is tools/e2e/run.py,
# which tools/test.sh runs after the build.)
find_package(Python3 COMPONENTS Interpreter)
find_program(IMAGEMAGICK_CONVERT convert)
if(Python3_Interpreter_FOUND AND IMAGEMAGICK_CONVERT)
  add_test(NAME E2eCompare.GoodRunsPassBrokenDrawingsFail
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/e2e_compare_test.py ${CMAKE_SOURCE_DIR})
endif()

# The window closed from the desktop while every wake-up the game posts to its window over X
# comes too late (a library loaded into the game for this test alone makes them so).
find_program(XVFB Xvfb)
find_program(XDOTOOL xdotool)
if(Python3_Interpreter_FOUND AND XVFB AND XDOTOOL AND NOT BURROW_SANITIZE)
  add_library(late_wakeup MODULE tests/tools/late_wakeup.cpp)
  set_target_properties(late_wakeup PROPERTIES PREFIX "")
  target_link_libraries(late_wakeup PRIVATE ${CMAKE_DL_LIBS})
  add_test(NAME WindowClose.FromTheDesktopItEndsWithCodeZeroEvenWhenAWakeUpArrivesAfterTheWindow
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/window_close_test.py
                   $<TARGET_FILE:burrow> $<TARGET_FILE:late_wakeup>)
endif()
