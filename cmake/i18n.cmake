# The translations: po/LANG.po for each language named in po/LINGUAS, compiled with msgfmt into
# the build tree's locale/LANG/LC_MESSAGES/burrow.mo and installed under share/locale.
find_program(MSGFMT msgfmt REQUIRED)
file(STRINGS ${CMAKE_SOURCE_DIR}/po/LINGUAS BURROW_LINGUAS REGEX "^[^#]")
set(BURROW_CATALOGUES)
foreach(lang ${BURROW_LINGUAS})
  string(STRIP "${lang}" lang)
  set(mo ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/burrow.mo)
  add_custom_command(
    OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES
    COMMAND ${MSGFMT} --check -o ${mo} ${CMAKE_SOURCE_DIR}/po/${lang}.po
    DEPENDS ${CMAKE_SOURCE_DIR}/po/${lang}.po
    COMMENT "Compiling the ${lang} catalogue"
    VERBATIM)
  list(APPEND BURROW_CATALOGUES ${mo})
endforeach()
add_custom_target(burrow_locale ALL DEPENDS ${BURROW_CATALOGUES})
# The game and every test find the catalogues in the build tree.
add_dependencies(burrow_engine burrow_locale)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/LINGUAS)
install(DIRECTORY ${CMAKE_BINARY_DIR}/locale/ DESTINATION share/locale FILES_MATCHING PATTERN "burrow.mo")

# The template must hold every visible text.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME Translations.TemplateHoldsEveryVisibleText
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/i18n/extract.py --check)
endif()
