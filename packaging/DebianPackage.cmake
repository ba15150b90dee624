# The Debian package, made by CPack from the install rules: ./run package, or
#   cpack --config build/CPackConfig.cmake
# Its version is the project's; its library dependencies are computed by dpkg-shlibdeps.
list(JOIN LPT_WINDOWED ", " windowed_list)
list(JOIN LPT_COMMANDS ", " command_list)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lpt-suite)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_CONTACT "LPT suite maintainers <maintainers@users.noreply.c-seed-50a14d39.example>")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What dpkg-shlibdeps cannot see: Qt's platform plugins are loaded at run time; the
# four programs' windows are laid out for Liberation Sans, and DejaVu, which every
# machine has, cuts their texts, so the face is a dependency with no alternative; Qt's
# own dialogs (a file dialog's buttons) read Qt's catalogues in Russian.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, qt6-translations-l10n")
# Users' own programs: liblpt gets a shlibs file and ldconfig triggers; pkg-config and
# python3 come along on a usual install, for `pkg-config --libs lpt` and `import lpt`.
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pkgconf, python3")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programs for the PC parallel (LPT) port and for teaching machine operation")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Small desktop programs for the PC printer (parallel, LPT) port, for
classrooms and workshops:
${windowed_list},
with the command-line tools ${command_list}. See lpt-suite(7).

Users' own programs reach the same ports through the C library liblpt
(lpt.h, pkg-config lpt, lpt(3)) and the Python module lpt (help(lpt)), with
examples in /usr/share/doc/lpt-suite/examples.

Every program works on a real port, or, without one, on a simulated port
that all of them share, so a class can learn without hardware.

A real port is used through the kernel's ppdev driver: the user needs the
group that owns /dev/parportN, usually lp. Join it with
  sudo usermod -aG lp $USER
and log in again.")

# What Debian's policy asks of every package: the copyright file (DEP-5) and the
# changelog, compressed as Debian compresses it (no name, no time in the gzip header).
# The package is native (made by the suite's own authors from its source, version
# without a Debian revision), so the changelog is changelog.gz, not changelog.Debian.gz.
set(debian_dir ${CMAKE_CURRENT_SOURCE_DIR}/debian)
file(STRINGS ${debian_dir}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^lpt-suite \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog starts with '${changelog_top}', not the version ${PROJECT_VERSION}")
endif()
set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND ${GZIP} -9n -c ${debian_dir}/changelog > ${changelog_gz}
  DEPENDS ${debian_dir}/changelog)
add_custom_target(debian_changelog ALL DEPENDS ${changelog_gz})
install(FILES ${debian_dir}/copyright ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lpt-suite)
install(FILES ${debian_dir}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides RENAME lpt-suite)
# ldconfig runs through dpkg's trigger. CPack writes a postinst and a postrm that call it
# for any library under /usr/lib; the script after the build takes them out again.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${debian_dir}/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/DebianTriggers.cmake)
include(CPack)
