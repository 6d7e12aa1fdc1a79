# The Debian package, made by `cpack -G DEB` in a Release build (scripts/package.sh):
# vantrel_<version>_amd64.deb with the files the install rules name, its library dependencies worked
# out from the binary by dpkg-shlibdeps.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vantrel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Qorvi)
set(CPACK_PACKAGE_CONTACT ${VANTREL_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "removes the autorun.inf a virus planted on a drive")
# The long description; CPack puts the summary above it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Some viruses plant a file named autorun.inf in the root folder of USB sticks
and other drives. Vantrel lists the drives and, for the one picked, clears the
file's attributes and deletes it. Its command line does the same for scripts
and carries tools for authors of button themes.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://www.qorvi.com/)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt finds its platform plugins at run time, so dpkg-shlibdeps cannot see that the window needs them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-qpa-plugins)
# libclamav comes in through dpkg-shlibdeps; the signature database it scans with is what Debian's
# freshclam keeps up to date, which the program does without (it says so in each report).
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS clamav-freshclam)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
