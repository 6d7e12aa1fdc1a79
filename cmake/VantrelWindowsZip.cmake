# The zip a person can run on Windows: vantrel-<version>-windows-x86_64.zip with vantrel.exe, the
# sample themes, the README, the licence notices, and what relinking the program with another Qt
# takes (Qt is linked statically; the LGPL lets a user swap it, so the program's own object files
# and the link line go with it).
set(zip_name vantrel-${PROJECT_VERSION}-windows-x86_64)
find_package(Qt6 REQUIRED COMPONENTS Core)
get_filename_component(qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
add_custom_target(windows_zip
    COMMAND ${CMAKE_COMMAND} -DZIP_NAME=${zip_name} -DBUILD=${PROJECT_BINARY_DIR} -DSOURCE=${PROJECT_SOURCE_DIR}
            -DQT_PREFIX=${qt_prefix} -DVERSION=${PROJECT_VERSION} -DQT_VERSION=${Qt6_VERSION} -DEXE=$<TARGET_FILE:vantrel>
            -P ${PROJECT_SOURCE_DIR}/cmake/windows-zip.cmake
    DEPENDS vantrel
    VERBATIM)
