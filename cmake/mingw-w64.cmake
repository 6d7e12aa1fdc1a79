# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (the posix-threads compilers, which
# std::thread and Qt need). Used for Qt itself, GoogleTest and Vantrel.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${triplet}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triplet}-g++-posix)
set(CMAKE_RC_COMPILER ${triplet}-windres)
# One executable with the C and C++ runtimes inside, as the static Qt has them: nothing to ship beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
# Libraries are looked for in the compiler's own folder and in those the caller adds (a Qt built
# for Windows, GoogleTest): -DCMAKE_FIND_ROOT_PATH=...
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the .pc files of the folders above only (<root>/lib/pkgconfig), never the
# machine's own, which describe Linux libraries: a library built for Windows that is missing is
# then reported missing instead of being found as the Linux one. Set here rather than in
# scripts/windows.sh so that it holds for every run of CMake on this build, also the one the build
# starts itself when a CMakeLists.txt changes, and for no other build. The compiler checks read
# this file again without the caller's folders, in the same process: they leave it alone.
get_property(checking_compiler GLOBAL PROPERTY IN_TRY_COMPILE)
if(NOT checking_compiler)
    set(pkg_config_folders ${CMAKE_FIND_ROOT_PATH})
    list(REMOVE_DUPLICATES pkg_config_folders)
    list(TRANSFORM pkg_config_folders APPEND /lib/pkgconfig)
    string(JOIN : pkg_config_libdir ${pkg_config_folders})
    set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_libdir}")
    set(ENV{PKG_CONFIG_PATH} "")
    set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()
