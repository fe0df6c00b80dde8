# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which std::thread and Qt need).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(KOVREL_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${KOVREL_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${KOVREL_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${KOVREL_MINGW_TRIPLET}-windres)
set(CMAKE_AR ${KOVREL_MINGW_TRIPLET}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${KOVREL_MINGW_TRIPLET}-ranlib CACHE FILEPATH "")

# Libraries and headers come from the MinGW root and from the prefixes given to the build (the cross-built Qt and the
# other libraries); programs such as the host's moc come from the machine itself.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${KOVREL_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
