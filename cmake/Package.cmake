# The Debian package: `cmake --build build --target package` (or
# scripts/package) makes lumafold_<version>_amd64.deb from what
# `cmake --install` installs under /usr. Its dependencies are found by
# dpkg-shlibdeps from the libraries the program links, so they follow the
# build; only the Qt plugins the window loads at run time, which no link
# reveals, are named here.

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumafold)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Orvanta)
set(CPACK_PACKAGE_CONTACT "Orvanta <support@orvanta.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "web photo gallery builder")
set(CPACK_PACKAGE_DESCRIPTION
  "Lumafold turns a folder of photos and movies into a static web gallery:\n"
  "resized images and thumbnails, thumbnail index pages, one page per picture\n"
  "or a slideshow, and a style sheet, in one folder any web server can serve.\n"
  "It has a desktop window and a command line that needs no display.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.orvanta.com/lumafold/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The window's platform plugins (X11, Wayland) and its SVG icon plugins; the
# command line needs none.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libqt6svg6")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)

# Debian's documentation files: the copyright and a compressed changelog.
set(_doc ${CMAKE_BINARY_DIR}/package-doc)
add_custom_command(
  OUTPUT ${_doc}/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_doc}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/resources/linux/changelog ${_doc}/changelog
  COMMAND gzip -9nf ${_doc}/changelog
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/linux/changelog
  VERBATIM)
add_custom_target(lumafold_package_doc ALL DEPENDS ${_doc}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/resources/linux/copyright ${_doc}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lumafold)

include(CPack)
