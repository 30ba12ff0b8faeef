# `cpack -G DEB` in a build folder makes a Debian package of what
# `cmake --install` lays out. dpkg-shlibdeps names the libraries the program
# links; the ones it only loads while it runs are named here.
set(VANDRO_PACKAGE_MAINTAINER "Vandro packagers <packages@vandro.invalid>" CACHE STRING
    "Maintainer field of the Debian package")
set(CPACK_PACKAGE_NAME "vandro")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Document manager for doctors")
set(CPACK_PACKAGE_CONTACT "${VANDRO_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "misc")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Transfers, the secret store and the typefaces of the theme.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libcurl4, libsecret-1-0, fonts-inter, fonts-jetbrains-mono")
# The desktop's secret store service, and the readers of more picture formats.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring, qt6-image-formats-plugins")
include(CPack)
