# The zip a person can run on Windows: vantrel-<version>-windows-x86_64.zip with vantrel.exe, the
# sample themes, the README, the licence notices, and what relinking the program with another Qt,
# liblnk or libbfio takes (they are linked statically; the LGPL lets a user swap them, so the
# program's own object files and the link line go with it).
set(zip_name vantrel-${PROJECT_VERSION}-windows-x86_64)
find_package(Qt6 REQUIRED COMPONENTS Core)
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
# liblnk and libbfio's folder (scripts/windows/liblnk.sh), which holds their licence texts.
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZIP_LIBLNK REQUIRED liblnk)
pkg_check_modules(ZIP_LIBBFIO REQUIRED libbfio)
pkg_get_variable(lnk_prefix liblnk prefix)
add_custom_target(windows_zip
    COMMAND ${CMAKE_COMMAND} -DZIP_NAME=${zip_name} -DBUILD=${PROJECT_BINARY_DIR} -DSOURCE=${PROJECT_SOURCE_DIR}
            -DQT_PREFIX=${qt_prefix} -DVERSION=${PROJECT_VERSION} -DQT_VERSION=${Qt6_VERSION} -DEXE=$<TARGET_FILE:vantrel>
            -DLNK_PREFIX=${lnk_prefix} -DLNK_VERSION=${ZIP_LIBLNK_VERSION} -DBFIO_VERSION=${ZIP_LIBBFIO_VERSION}
            -P ${PROJECT_SOURCE_DIR}/cmake/windows-zip.cmake
    DEPENDS vantrel
    VERBATIM)
