# The comparison of window photographs with their references: what a good run changes passes,
# what a broken drawing changes fails. (The play in a real window itself is tools/e2e/run.py,
# which tools/test.sh runs after the build.)
find_package(Python3 COMPONENTS Interpreter)
find_program(IMAGEMAGICK_CONVERT convert)
if(Python3_Interpreter_FOUND AND IMAGEMAGICK_CONVERT)
  add_test(NAME E2eCompare.GoodRunsPassBrokenDrawingsFail
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/e2e_compare_test.py ${CMAKE_SOURCE_DIR})
endif()
