# `cpack -G DEB` in a build folder makes a Debian package of what
# `cmake --install` lays out. dpkg-shlibdeps names the libraries the program
# links; the ones it only loads while it runs are named here.
set(VANDRO_PACKAGE_MAINTAINER "Vandro packagers <packages@vandro.invalid>" CACHE STRING
    "Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME "vandro")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Document manager for doctors")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Vandro keeps a doctor's records (patients, events, research entries and\n"
    "spreadsheets), each with a folder of documents, in the cloud or, in offline\n"
    "mode, on this computer, and copies a patient's files from a phone over Wi-Fi.")
set(CPACK_PACKAGE_CONTACT "${VANDRO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Transfers, the secret store, the SVG plug-ins that draw every icon and the
# typefaces of the theme.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libsecret-1-0, libqt6svg6, fonts-inter, fonts-jetbrains-mono")
# The desktop's secret store service, and the readers of more picture formats.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, qt6-image-formats-plugins")
# Stripped, as Debian ships binaries; no package of debug symbols.
set(CPACK_STRIP_FILES ON)

# The documents every Debian package carries: its copyright and, as a native
# package, its own changelog, whose top entry is this version.
set(VANDRO_PACKAGE_DOCDIR "${CMAKE_INSTALL_DATAROOTDIR}/doc/${CPACK_PACKAGE_NAME}")
install(FILES "${CMAKE_CURRENT_LIST_DIR}/debian/copyright" DESTINATION "${VANDRO_PACKAGE_DOCDIR}")
set(changelog "${CMAKE_CURRENT_LIST_DIR}/debian/changelog")
file(STRINGS "${changelog}" changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^${CPACK_PACKAGE_NAME} \\(([^)]*)\\)" OR NOT CMAKE_MATCH_1 STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "${changelog} does not begin with an entry for version ${PROJECT_VERSION}")
endif()
vandro_install_gzipped("${changelog}" "${VANDRO_PACKAGE_DOCDIR}")
include(CPack)
