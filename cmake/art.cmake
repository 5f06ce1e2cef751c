# The scene files written by the generators in tools/art must be what those generators write.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME ArtGenerators.EachReproducesItsCommittedJson
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/art_generators_test.py ${CMAKE_SOURCE_DIR})
  set_tests_properties(ArtGenerators.EachReproducesItsCommittedJson PROPERTIES TIMEOUT 600)
endif()
if(Python3_Interpreter_FOUND)
  # A new row in the mini-game or food table grows the art that follows it.
  add_test(NAME ArtTables.ANewRowGrowsTheArtThatFollowsIt
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/art_tables_test.py ${CMAKE_SOURCE_DIR})
  set_tests_properties(ArtTables.ANewRowGrowsTheArtThatFollowsIt PROPERTIES TIMEOUT 600)
endif()
if(Python3_Interpreter_FOUND)
  # The art format's hat example quotes the real scene and can be followed as written.
  add_test(NAME ArtHowTos.TheHatExampleFollowsTheRealSceneAndItsSteps
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/art_hat_test.py ${CMAKE_SOURCE_DIR})
  set_tests_properties(ArtHowTos.TheHatExampleFollowsTheRealSceneAndItsSteps PROPERTIES TIMEOUT 600)
endif()
if(Python3_Interpreter_FOUND)
  # A hand-drawn SVG in a pieces folder becomes a labelled holder frame, as the art format's example says.
  add_test(NAME ArtHowTos.AHandKeptSvgBecomesALabelledHolderFrame
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tests/tools/art_pieces_test.py ${CMAKE_SOURCE_DIR})
  set_tests_properties(ArtHowTos.AHandKeptSvgBecomesALabelledHolderFrame PROPERTIES TIMEOUT 600)
endif()
