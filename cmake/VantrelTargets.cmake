# Common settings for every target of the project.
function(vantrel_settings target)
    target_compile_features(${target} PUBLIC cxx_std_20)
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                             -Wno-sign-conversion $<$<BOOL:${VANTREL_WERROR}>:-Werror>)
    if(VANTREL_SANITIZE)
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                                 -fno-sanitize-recover=undefined)
        target_link_options(${target} PUBLIC -fsanitize=address,undefined)
    endif()
endfunction()

# A layer library made of every source file in its own folder and in the SUBDIRS named. The folders
# hold one class per file pair; listing them by glob keeps adding a class to adding its files.
# EXCLUDE names files (relative to the folder, without extension) that this build leaves out.
function(vantrel_library target)
    cmake_parse_arguments(ARG "" "" "LINK;SUBDIRS;EXCLUDE" ${ARGN})
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    foreach(dir IN LISTS ARG_SUBDIRS)
        list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.h)
    endforeach()
    file(GLOB sources CONFIGURE_DEPENDS ${patterns})
    vantrel_exclude(sources ${ARG_EXCLUDE})
    add_library(${target} STATIC ${sources})
    vantrel_layer_includes(${target})
    target_link_libraries(${target} PUBLIC ${ARG_LINK})
    vantrel_settings(${target})
endfunction()

# Gives a layer library an include folder of its own that holds only its own folder: a folder of
# links, under the build tree, to each entry of the library's source folder (a subfolder that is a
# library of its own is left out). Includes name the whole path from the source root
# ("skin/BusyGate.h"), and a library reaches the folders of the libraries it links through them, so
# a header of a higher layer is not found and an include of one fails to build.
function(vantrel_layer_includes target)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    set(root ${PROJECT_BINARY_DIR}/layers/${target})
    file(MAKE_DIRECTORY ${root}/${folder})
    file(GLOB entries CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
    foreach(entry IN LISTS entries)
        set(source ${CMAKE_CURRENT_SOURCE_DIR}/${entry})
        if(entry STREQUAL "CMakeLists.txt" OR EXISTS ${source}/CMakeLists.txt)
            continue()
        endif()
        if(NOT IS_SYMLINK ${root}/${folder}/${entry})
            file(CREATE_LINK ${source} ${root}/${folder}/${entry} SYMBOLIC)
        endif()
    endforeach()
    target_include_directories(${target} PUBLIC ${root})
endfunction()

# Removes from the list `var` the files of the folder named (without extension) in the rest.
function(vantrel_exclude var)
    foreach(name IN LISTS ARGN)
        list(FILTER ${var} EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${name}\\.(cpp|h)$")
    endforeach()
    set(${var} ${${var}} PARENT_SCOPE)
endfunction()

# One test program per tested folder, made of every test source in the folder but those EXCLUDE
# names (without extension).
function(vantrel_test target)
    cmake_parse_arguments(ARG "" "" "LINK;EXCLUDE" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    vantrel_exclude(sources ${ARG_EXCLUDE})
    if(NOT sources)
        return()
    endif()
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${ARG_LINK} vantrel_testsupport GTest::gtest GTest::gmock)
    vantrel_settings(${target})
    if(WIN32)
        # The platform the tests draw on (see tests/support/TestMain.cpp), which a static Qt takes
        # only when asked.
        qt_import_plugins(${target} INCLUDE Qt6::QMinimalIntegrationPlugin)
    endif()
    gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
                         PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
