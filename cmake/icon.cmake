# The desktop's icon: the scalable picture in assets/desktop, and the fixed sizes an icon theme
# also wants, drawn from it at build time by iconpng.

add_executable(iconpng ${CMAKE_SOURCE_DIR}/tools/icon/main.cpp)
target_link_libraries(iconpng PRIVATE PkgConfig::CAIRO)

set(BURROW_ICON_SVG ${CMAKE_SOURCE_DIR}/assets/desktop/burrow.svg)
set(BURROW_ICON_SIZES 48 128 256)
set(BURROW_ICON_PNGS)
foreach(size ${BURROW_ICON_SIZES})
  set(png ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps/burrow.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/hicolor/${size}x${size}/apps
    COMMAND iconpng ${BURROW_ICON_SVG} ${size} ${png}
    DEPENDS iconpng ${BURROW_ICON_SVG}
    COMMENT "Drawing the ${size} px icon"
    VERBATIM)
  list(APPEND BURROW_ICON_PNGS ${png})
endforeach()
add_custom_target(burrow_icons ALL DEPENDS ${BURROW_ICON_PNGS})
