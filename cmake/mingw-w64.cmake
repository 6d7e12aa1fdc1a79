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
