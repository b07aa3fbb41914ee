# What `cmake --install` puts where (GNU layout under the prefix), and the
# version the programs report. Included from the top CMakeLists after the
# programs are defined.
include(GNUInstallDirs)

# The one version: project(VERSION) in the top CMakeLists.
foreach(entry glyphsmith:editor/main.cpp glbtool:tools/glbtool.cpp)
  string(REPLACE ":" ";" entry "${entry}")
  list(GET entry 0 program)
  list(GET entry 1 source)
  set_property(SOURCE ${PROJECT_SOURCE_DIR}/${source} TARGET_DIRECTORY ${program}
               APPEND PROPERTY COMPILE_DEFINITIONS GLYPHSMITH_VERSION="${PROJECT_VERSION}")
endforeach()

install(TARGETS glyphsmith glbtool updater RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The editor's data: the cursors and the print sheet, found under
# share/glyphsmith beside bin/ when the working folder has none
# (editor/DataFolder.h), and the example library.
set(GLYPHSMITH_DATA ${CMAKE_INSTALL_DATADIR}/glyphsmith)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/cur/ DESTINATION ${GLYPHSMITH_DATA}/cur
        FILES_MATCHING PATTERN "*.cur")
install(FILES ${PROJECT_SOURCE_DIR}/resources/examples/Untitled.frf DESTINATION ${GLYPHSMITH_DATA})
install(FILES ${PROJECT_SOURCE_DIR}/resources/examples/Symbols.glb
              ${PROJECT_SOURCE_DIR}/resources/examples/Symbols.json
              ${PROJECT_SOURCE_DIR}/resources/examples/Untitled.frf
        DESTINATION ${GLYPHSMITH_DATA}/examples)

# Desktop integration: the menu entry, the library's file type, thumbnails.
set(desktop ${PROJECT_SOURCE_DIR}/resources/desktop)
install(FILES ${desktop}/glyphsmith.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${desktop}/glyphsmith-library.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${desktop}/glyphsmith.thumbnailer DESTINATION ${CMAKE_INSTALL_DATADIR}/thumbnailers)

# The icon: the SVG itself and PNGs rendered from it at build time. Not in the
# sanitizer and fuzzer builds, where the helper would run instrumented.
set(icon_svg ${PROJECT_SOURCE_DIR}/resources/icons/glyphsmith.svg)
install(FILES ${icon_svg} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
if(NOT GLYPHSMITH_SANITIZE AND NOT GLYPHSMITH_FUZZ)
  set(icon_sizes 16 22 24 32 48 64 128 256)
  add_executable(render_icon ${CMAKE_CURRENT_LIST_DIR}/RenderIcon.cpp)
  target_link_libraries(render_icon PRIVATE Qt6::Gui Qt6::Svg)
  set(icon_pngs)
  foreach(size ${icon_sizes})
    list(APPEND icon_pngs ${PROJECT_BINARY_DIR}/icons/${size}x${size}/glyphsmith.png)
  endforeach()
  add_custom_command(OUTPUT ${icon_pngs}
    COMMAND render_icon ${icon_svg} ${PROJECT_BINARY_DIR}/icons ${icon_sizes}
    DEPENDS render_icon ${icon_svg}
    COMMENT "Rendering the application icon")
  add_custom_target(glyphsmith_icons ALL DEPENDS ${icon_pngs})
  foreach(size ${icon_sizes})
    install(FILES ${PROJECT_BINARY_DIR}/icons/${size}x${size}/glyphsmith.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
endif()

# Manual pages, kept as roff in docs/man.
install(FILES ${PROJECT_SOURCE_DIR}/docs/man/glyphsmith.1 ${PROJECT_SOURCE_DIR}/docs/man/glbtool.1
              ${PROJECT_SOURCE_DIR}/docs/man/updater.1
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The user's documentation.
file(GLOB qgis_pictures ${PROJECT_SOURCE_DIR}/docs/qgis-*.png)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/report-format.md
              ${PROJECT_SOURCE_DIR}/docs/qgis-export.md ${qgis_pictures}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/glyphsmith)
