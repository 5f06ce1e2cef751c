# Compiles tests/compile/must_not_compile.cpp once per case: the control must build, each
# mistake must not, with an error in the case's own lines (or the unknown-sound message).
foreach(case control unknown_sound sound_from_a_runtime_string listener_without_owner
             listener_with_an_empty_owner event_listener_without_owner delayed_call_without_owner
             tween_callback_without_owner)
  execute_process(
    COMMAND ${CXX} -std=c++20 -fsyntax-only -DCASE_${case} -I${SOURCE_DIR} -I${GENERATED_DIR}
            ${SOURCE_DIR}/tests/compile/must_not_compile.cpp
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(case STREQUAL "control")
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "the control case does not compile:\n${err}")
    endif()
  elseif(rc EQUAL 0)
    message(FATAL_ERROR "'${case}' compiles, but it must not")
  elseif(NOT err MATCHES "must_not_compile.cpp:[0-9]+:[0-9]+: error|no_recipe_in_assets_sounds_has_this_name")
    message(FATAL_ERROR "'${case}' failed without a compile error:\n${err}")
  else()
    message(STATUS "${case}: refused")
  endif()
endforeach()
