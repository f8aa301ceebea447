# What `cmake --install` puts under its prefix: the two programs in bin/, the data library beside them in lib/, and
# what a desktop needs under share/: the desktop entries, the icon at its sizes, and the package file's MIME type.
# The programs find the library through an RPATH relative to their own folder, so an installed tree may move.
include(GNUInstallDirs)

file(RELATIVE_PATH KYT_LIBDIR_FROM_BINDIR ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
set_target_properties(kyt kytpackageimport PROPERTIES INSTALL_RPATH "$ORIGIN/${KYT_LIBDIR_FROM_BINDIR}")
install(TARGETS kyt kytpackageimport RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS kytdb LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})

set(KYT_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/desktop)
install(FILES ${KYT_DESKTOP_DIR}/kyt.desktop ${KYT_DESKTOP_DIR}/kytpackageimport.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KYT_DESKTOP_DIR}/kyt-mime.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME kyt.xml)
set(KYT_ICON_DIR ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
install(FILES ${KYT_DESKTOP_DIR}/icons/kyt.svg DESTINATION ${KYT_ICON_DIR}/scalable/apps)
foreach(size 48 256)
    install(FILES ${KYT_DESKTOP_DIR}/icons/kyt-${size}.png DESTINATION ${KYT_ICON_DIR}/${size}x${size}/apps
            RENAME kyt.png)
endforeach()
