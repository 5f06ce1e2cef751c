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

# The desktop entry and the AppStream description, each text with its translations beside it
# (Comment[de]=..., xml:lang="de"), written from the .po files by msgfmt.
set(BURROW_PO_FILES)
foreach(lang ${BURROW_LINGUAS})
  string(STRIP "${lang}" lang)
  list(APPEND BURROW_PO_FILES ${CMAKE_SOURCE_DIR}/po/${lang}.po)
endforeach()
set(BURROW_DESKTOP_ENTRY ${CMAKE_BINARY_DIR}/desktop/burrow.desktop)
set(BURROW_METAINFO ${CMAKE_BINARY_DIR}/desktop/invalid.burrow.Burrow.metainfo.xml)
add_custom_command(
  OUTPUT ${BURROW_DESKTOP_ENTRY} ${BURROW_METAINFO}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/desktop
  COMMAND ${MSGFMT} --desktop --template=${CMAKE_SOURCE_DIR}/assets/desktop/burrow.desktop
          -d ${CMAKE_SOURCE_DIR}/po -o ${BURROW_DESKTOP_ENTRY}
  COMMAND ${MSGFMT} --xml --template=${CMAKE_SOURCE_DIR}/assets/desktop/invalid.burrow.Burrow.metainfo.xml
          -d ${CMAKE_SOURCE_DIR}/po -o ${BURROW_METAINFO}
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/desktop/burrow.desktop
          ${CMAKE_SOURCE_DIR}/assets/desktop/invalid.burrow.Burrow.metainfo.xml
          ${CMAKE_SOURCE_DIR}/po/LINGUAS ${BURROW_PO_FILES}
  COMMENT "Translating the desktop entry and the AppStream description"
  VERBATIM)
add_custom_target(burrow_desktop_entry ALL DEPENDS ${BURROW_DESKTOP_ENTRY} ${BURROW_METAINFO})
install(FILES ${BURROW_DESKTOP_ENTRY} DESTINATION share/applications)
install(FILES ${BURROW_METAINFO} DESTINATION share/metainfo)
# What the package check asks of them, on every build where the validators are installed.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  add_test(NAME DesktopEntry.TranslatedEntryIsValid COMMAND ${DESKTOP_FILE_VALIDATE} ${BURROW_DESKTOP_ENTRY})
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  add_test(NAME DesktopEntry.TranslatedMetainfoIsValid COMMAND ${APPSTREAMCLI} validate --no-net ${BURROW_METAINFO})
endif()

# The template must hold every visible text.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  add_test(NAME Translations.TemplateHoldsEveryVisibleText
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/i18n/extract.py --check)
endif()

# The manual page in each language, under share/man/LANG/man6 where man looks for it first.
if(Python3_Interpreter_FOUND)
  set(BURROW_LOCAL_MANPAGES)
  foreach(lang ${BURROW_LINGUAS})
    string(STRIP "${lang}" lang)
    set(page ${CMAKE_BINARY_DIR}/man/${lang}/burrow.6)
    add_custom_command(
      OUTPUT ${page}.gz
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man/${lang}
      COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/i18n/manpage.py
              ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/burrow.mo ${CMAKE_SOURCE_DIR}/assets/desktop/burrow.6 ${page}
      COMMAND ${GZIP} -9nkf ${page}
      DEPENDS ${CMAKE_BINARY_DIR}/locale/${lang}/LC_MESSAGES/burrow.mo ${CMAKE_SOURCE_DIR}/assets/desktop/burrow.6
              ${CMAKE_SOURCE_DIR}/tools/i18n/manpage.py
      COMMENT "Writing the ${lang} manual page"
      VERBATIM)
    list(APPEND BURROW_LOCAL_MANPAGES ${page}.gz)
    install(FILES ${page}.gz DESTINATION share/man/${lang}/man6)
  endforeach()
  add_custom_target(burrow_local_manpages ALL DEPENDS ${BURROW_LOCAL_MANPAGES})
endif()

# The install takes them from the build tree and the engine tests read them.
foreach(written burrow_desktop_entry burrow_local_manpages)
  if(TARGET ${written})
    foreach(reader burrow_installed engine_tests)
      if(TARGET ${reader})
        add_dependencies(${reader} ${written})
      endif()
    endforeach()
  endif()
endforeach()
