# One place for the language level, warnings and the Qt string-safety defines that every target of ours uses.
add_library(kovrel_options INTERFACE)
target_compile_features(kovrel_options INTERFACE cxx_std_20)
target_compile_options(kovrel_options INTERFACE
    $<$<CXX_COMPILER_ID:GNU>:-Wall -Wextra -Wpedantic -Wshadow=local -Wno-missing-field-initializers>
    $<$<CXX_COMPILER_ID:Clang>:-Wall -Wextra -Wpedantic -Wno-missing-field-initializers>
    $<$<CXX_COMPILER_ID:MSVC>:/W4 /utf-8>)
target_compile_definitions(kovrel_options INTERFACE
    QT_NO_CAST_FROM_ASCII
    QT_NO_CAST_TO_ASCII
    QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING
    QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
    QT_NO_FOREACH
    QT_USE_QSTRINGBUILDER)

# Warnings on the sources of src/ and tools/certimport as errors: the Windows build (scripts/windows-build.sh) is the
# compile check of the sources it builds.
option(KOVREL_WERROR "Treat compiler warnings on the sources of src/ and tools/certimport as errors" OFF)

# Checked builds, each in a folder of its own (scripts/sanitize.sh, scripts/fuzz.sh). The flags go to every target,
# the SQLite amalgamation included, so that a fault anywhere in the process is reported.
option(KOVREL_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KOVREL_FUZZ "Build the libFuzzer programs under fuzz/ (clang only; implies the sanitizers)" OFF)
if(KOVREL_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KOVREL_FUZZ needs clang (configure with CC=clang-14 CXX=clang++-14)")
endif()
if(KOVREL_SANITIZE OR KOVREL_FUZZ)
    set(kovrel_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_compile_options(${kovrel_sanitizers})
    add_link_options(-fsanitize=address,undefined)
endif()
if(KOVREL_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
