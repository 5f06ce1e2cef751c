# Mistakes that must not build: an unknown sound name, a listener, delayed call or tween
# callback without an owner. The test compiles each and expects the compiler to refuse it.
add_test(NAME CompileChecks.MistakesTheTypesCatchDoNotBuild
         COMMAND ${CMAKE_COMMAND} -DCXX=${CMAKE_CXX_COMPILER} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}
                 -DGENERATED_DIR=${CMAKE_BINARY_DIR}/generated -P ${CMAKE_SOURCE_DIR}/tests/compile/expect.cmake)
set_tests_properties(CompileChecks.MistakesTheTypesCatchDoNotBuild PROPERTIES TIMEOUT 300)
