# Stages and packs the Windows zip (see VantrelWindowsZip.cmake); run with cmake -P.
set(stage ${BUILD}/zip/${ZIP_NAME})
file(REMOVE_RECURSE ${BUILD}/zip)
file(MAKE_DIRECTORY ${stage}/themes ${stage}/licenses/qt ${stage}/relink)
file(COPY ${EXE} ${SOURCE}/README.md DESTINATION ${stage})
file(GLOB themes ${SOURCE}/assets/themes/*.vqs)
file(COPY ${themes} DESTINATION ${stage}/themes)
file(GLOB qt_licences ${QT_PREFIX}/licenses/*.txt)
file(COPY ${qt_licences} DESTINATION ${stage}/licenses/qt)
file(COPY ${SOURCE}/packaging/windows/NOTICE.txt DESTINATION ${stage}/licenses)

# The relink kit: the program's own libraries and main object, and the link line with the folders
# named by what they hold.
file(COPY ${LIBRARIES} DESTINATION ${stage}/relink)
file(GLOB_RECURSE main_object ${BUILD}/app/CMakeFiles/vantrel.dir/*.obj)
file(COPY ${main_object} DESTINATION ${stage}/relink)
execute_process(COMMAND ninja -C ${BUILD} -t commands app/vantrel.exe OUTPUT_VARIABLE commands)
string(REGEX MATCH "[^\n]*-o app/vantrel.exe[^\n]*" link "${commands}")
string(REPLACE "${QT_PREFIX}" "<QT>" link "${link}")
string(REGEX REPLACE "[^ ]*/([^/ ]+\\.(a|obj))" "relink/\\1" link "${link}")
string(REGEX REPLACE "<QT>/[^ ]*/(lib[^/ ]+\\.a)" "<QT>/lib/\\1" link "${link}")
file(WRITE ${stage}/relink/README.txt
"Relinking Vantrel ${VERSION} with another Qt

vantrel.exe links Qt ${QT_VERSION} statically. To run it with a Qt of your own (built static for
x86_64-w64-mingw32 with the same options, see licenses/NOTICE.txt), build that Qt, then from the
folder that holds this zip's files run the link line below with <QT> replaced by your Qt's
installation folder:

${link}
")
file(REMOVE ${BUILD}/${ZIP_NAME}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${BUILD}/${ZIP_NAME}.zip --format=zip ${ZIP_NAME}
                WORKING_DIRECTORY ${BUILD}/zip COMMAND_ERROR_IS_FATAL ANY)
file(SIZE ${BUILD}/${ZIP_NAME}.zip size)
message(STATUS "${BUILD}/${ZIP_NAME}.zip: ${size} bytes")
