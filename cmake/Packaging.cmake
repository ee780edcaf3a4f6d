# The Debian package: `cpack -G DEB` in the build folder packs everything
# the install rules put in place (programs, desktop entry, file types, icons,
# metainfo, manual pages, copyright and changelog) under /usr. lintian
# -i --pedantic finds no error or warning in it (tests/e2e/package.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pixwell)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Pixwell developers")
set(CPACK_PACKAGE_CONTACT "Pixwell developers <pixwell@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "viewer for ZX Spectrum screens, also inside disks, tapes and snapshots")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# Stripped of symbols, then of the .comment and .note sections (below).
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Pixwell developers <pixwell@example.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The long description; CPack puts the summary above it and a blank before
# each line. Lines here start without blanks (a line starting with one would
# be shown verbatim) and stay within 79 columns.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Pixwell shows 6912-byte ZX Spectrum screens, the scene's multicolour,
gigascreen, MultiArtist, ULA+, Timex and border pictures, Hobeta files and
the screens stored in TR-DOS disk images and SCL archives, on tapes (TAP,
TZX, PZX), in snapshots (Z80, SNA, SZX) and in ZIP, gzip and bzip2 archives
of those, with the machine's 16 colours.
It steps through them, zooms with sharp square pixels, switches colour,
brightness, flash and inverse, tunes the palette and exports the picture as
PNG, GIF, BMP or JPEG. pixwell-convert converts whole collections from the
command line, and a thumbnailer shows previews in file managers.")
# The Depends line is computed from the libraries the programs link
# (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no library link names it: the X11 platform plugin;
# and the font the windows ask for by name (Liberation Sans), without which
# a wider face takes its place and cuts their texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation")
# The Wayland platform plugin, without which a Wayland session runs the
# program through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

# Debian's documentation files: the copyright in the machine-readable
# format, and the changelog of a native package, compressed as Debian
# policy asks (gzip -9n: no name or time stamp, the same bytes every build).
include(GNUInstallDirs)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog.gz
  COMMAND sh -c "gzip -9n -c \"$0\" > \"$1\"" ${PROJECT_SOURCE_DIR}/cmake/debian/changelog
    ${PROJECT_BINARY_DIR}/changelog.gz
  DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog VERBATIM)
add_custom_target(changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/copyright ${PROJECT_BINARY_DIR}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/pixwell)
# The tags lintian may not report, each with its reason.
install(FILES ${PROJECT_SOURCE_DIR}/cmake/debian/lintian-overrides
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME pixwell)

# What dh_strip removes beyond symbols: sections that only name the
# compiler and the build. Done when installing stripped (cpack, or
# cmake --install --strip), after the programs' own install rules.
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(program pixwell pixwell-convert)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
        \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/\${program}\" RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR \"stripping \${program}'s unneeded sections failed\")
      endif()
    endforeach()
  endif()")

include(CPack)
