# `cmake --install` and the Debian package (cpack). The executable looks for its data at
# ../share/burrow beside its own folder, so these places are fixed, whatever the prefix.

# A build of the game alone (tools/play.sh builds only `burrow`) has not made the icons, the
# manual page and the changelog: the install, and cpack which runs it, first builds everything
# it takes from the build tree.
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_BINARY_DIR}\" --target burrow_installed RESULT_VARIABLE built)
  if(NOT built EQUAL 0)
    message(FATAL_ERROR \"could not build what is installed (cmake --build ${CMAKE_BINARY_DIR} --target burrow_installed)\")
  endif()")

install(TARGETS burrow RUNTIME DESTINATION bin)
# Only what the game reads at run time: the sound recipes are built into WAV files, and the
# desktop entry (translated in i18n.cmake), its icon and the manual page go where the desktop and
# man look for them.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION share/burrow/assets
        PATTERN sounds EXCLUDE PATTERN desktop EXCLUDE)
install(DIRECTORY ${CMAKE_BINARY_DIR}/sounds/ DESTINATION share/burrow/sounds FILES_MATCHING PATTERN "*.wav")
install(FILES ${CMAKE_SOURCE_DIR}/assets/desktop/burrow.svg DESTINATION share/icons/hicolor/scalable/apps)
if(TARGET burrow_icons)
  install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/ DESTINATION share/icons)
endif()
# The manual page, compressed as Debian keeps them (-n: the same bytes at every build).
find_program(GZIP gzip REQUIRED)
set(BURROW_MANPAGE ${CMAKE_BINARY_DIR}/man/burrow.6.gz)
add_custom_command(
  OUTPUT ${BURROW_MANPAGE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/assets/desktop/burrow.6 > ${BURROW_MANPAGE}
  DEPENDS ${CMAKE_SOURCE_DIR}/assets/desktop/burrow.6
  COMMENT "Compressing the manual page")
add_custom_target(burrow_manpage ALL DEPENDS ${BURROW_MANPAGE})
install(FILES ${BURROW_MANPAGE} DESTINATION share/man/man6)

# The copyright and changelog files Debian keeps for every package (the changelog compressed, as for a native package).
install(FILES ${CMAKE_SOURCE_DIR}/debian/copyright DESTINATION share/doc/burrow)
set(BURROW_CHANGELOG ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${BURROW_CHANGELOG}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
  COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/debian/changelog > ${BURROW_CHANGELOG}
  DEPENDS ${CMAKE_SOURCE_DIR}/debian/changelog
  COMMENT "Compressing the changelog")
add_custom_target(burrow_changelog ALL DEPENDS ${BURROW_CHANGELOG})
install(FILES ${BURROW_CHANGELOG} DESTINATION share/doc/burrow)

# Everything the install takes from the build tree.
add_custom_target(burrow_installed)
add_dependencies(burrow_installed burrow burrow_manpage burrow_changelog)
if(TARGET burrow_icons)
  add_dependencies(burrow_installed burrow_icons)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME burrow)
set(CPACK_PACKAGE_VENDOR "Burrow developers")
set(CPACK_PACKAGE_CONTACT "Burrow developers <burrow@burrow.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "virtual pet game for young children")
# The summary above is the description's first line; this is the rest.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "One animated bunny to feed, bathe, dress and play with, in a burrow
of rooms, with a match-3 puzzle and six small arcade games. Made for small
fingers, with big buttons; anything that leaves the game asks a grown-up
first. Plays offline.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the font is looked up by name at run time, and links
# open through xdg-open.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-sil-andika")
# Andika draws the Latin and Cyrillic languages; Arabic and Chinese need fonts of their own.
# Without them those texts show in English, never as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, fonts-sil-harmattan, fonts-wqy-microhei")
include(CPack)
