# The Debian package: `cpack -G DEB` in the build folder packs everything
# the install rules put in place (programs, desktop entry, file types, icons,
# metainfo, manual pages) under /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pixwell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pixwell developers")
set(CPACK_PACKAGE_CONTACT "Pixwell developers <pixwell@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for ZX Spectrum screens, also inside disks, tapes and snapshots")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pixwell developers <pixwell@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "viewer for ZX Spectrum screens, also inside disks, tapes and snapshots
 Pixwell shows 6912-byte ZX Spectrum screens, Hobeta files and the screens
 stored in TR-DOS disk images and SCL archives, on tapes (TAP, TZX, PZX), in
 snapshots (Z80, SNA, SZX) and in ZIP, gzip and bzip2 archives of those, with
 the machine's 16 colours.
 It steps through them, zooms with sharp square pixels, switches colour,
 brightness, flash and inverse, tunes the palette and exports the picture.")
# The Depends line is computed from the libraries the programs link
# (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library link names it: the X11 platform plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# Fonts the windows ask for by name.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation | fonts-dejavu-core")

include(CPack)
