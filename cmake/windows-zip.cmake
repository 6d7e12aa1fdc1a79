# Stages and packs the Windows zip (see VantrelWindowsZip.cmake); run with cmake -P.
set(stage ${BUILD}/zip/${ZIP_NAME})
file(REMOVE_RECURSE ${BUILD}/zip)
file(MAKE_DIRECTORY ${stage}/themes ${stage}/licenses/qt ${stage}/licenses/liblnk ${stage}/relink)
file(COPY ${EXE} ${SOURCE}/README.md DESTINATION ${stage})
file(GLOB themes ${SOURCE}/assets/themes/*.vqs)
file(COPY ${themes} DESTINATION ${stage}/themes)
file(GLOB qt_licences ${QT_PREFIX}/licenses/*.txt)
file(COPY ${qt_licences} DESTINATION ${stage}/licenses/qt)
file(GLOB lnk_licences ${LNK_PREFIX}/licenses/*.txt)
if(NOT lnk_licences)
    message(FATAL_ERROR "no licence texts of liblnk and libbfio in ${LNK_PREFIX}/licenses")
endif()
file(COPY ${lnk_licences} DESTINATION ${stage}/licenses/liblnk)
file(COPY ${SOURCE}/packaging/windows/NOTICE.txt DESTINATION ${stage}/licenses)

# The relink kit: every object and library of the program's own that the link line names, and the
# line itself with Qt's folder written <QT> and that of liblnk and libbfio <LIBLNK>.
execute_process(COMMAND ninja -C ${BUILD} -t commands app/vantrel.exe OUTPUT_VARIABLE commands)
string(REGEX MATCH "[^\n]*-o app/vantrel.exe[^\n]*" link "${commands}")
string(REGEX REPLACE "^: && | && :$" "" link "${link}")
string(REGEX REPLACE " -Wl,--out-implib,[^ ]*" "" link "${link}")
string(REPLACE "-o app/vantrel.exe" "-o vantrel.exe" link "${link}")
string(REPLACE "${QT_PREFIX}" "<QT>" link "${link}")
string(REPLACE "${LNK_PREFIX}" "<LIBLNK>" link "${link}")
separate_arguments(words UNIX_COMMAND "${link}")
foreach(word IN LISTS words)
    if(word MATCHES "\\.(a|obj)$" AND EXISTS ${BUILD}/${word})
        get_filename_component(name ${word} NAME)
        file(COPY ${BUILD}/${word} DESTINATION ${stage}/relink)
        string(REPLACE " ${word}" " relink/${name}" link "${link}")
    endif()
endforeach()
# liblnk and libbfio are on the line once the program reads shortcuts on Windows.
set(linked "Qt ${QT_VERSION}")
set(libraries "Qt")
set(folders "<QT> replaced by your Qt's installation folder")
if(link MATCHES "<LIBLNK>")
    set(linked "Qt ${QT_VERSION}, liblnk ${LNK_VERSION} and libbfio ${BFIO_VERSION}")
    set(libraries "Qt, liblnk or libbfio")
    string(APPEND folders ",\nand <LIBLNK> by the one liblnk and libbfio are installed in")
endif()
file(WRITE ${stage}/relink/README.txt
"Relinking Vantrel ${VERSION} with another ${libraries}

vantrel.exe links ${linked} statically.
To run it with a ${libraries} of your own (built static for x86_64-w64-mingw32 with the
same options, see licenses/NOTICE.txt), build it, then from the folder that holds this zip's
files run the link line below with ${folders}:

${link}
")
file(REMOVE ${BUILD}/${ZIP_NAME}.zip)
execute_process(COMMAND ${CMAKE_COMMAND} -E tar cf ${BUILD}/${ZIP_NAME}.zip --format=zip ${ZIP_NAME}
                WORKING_DIRECTORY ${BUILD}/zip COMMAND_ERROR_IS_FATAL ANY)
file(SIZE ${BUILD}/${ZIP_NAME}.zip size)
message(STATUS "${BUILD}/${ZIP_NAME}.zip: ${size} bytes")
