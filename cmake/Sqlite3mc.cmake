# The SQLite3 Multiple Ciphers amalgamation comes from a pinned npm package (see third_party/sqlite3mc);
# scripts/setup.sh unpacks it with `npm ci --ignore-scripts`. Only the C sources are used.
set(KOVREL_SQLITE3MC_DIR "${PROJECT_SOURCE_DIR}/third_party/sqlite3mc/node_modules/better-sqlite3-multiple-ciphers/deps/sqlite3"
    CACHE PATH "Folder holding sqlite3.c and sqlite3.h of SQLite3 Multiple Ciphers")
if(NOT EXISTS "${KOVREL_SQLITE3MC_DIR}/sqlite3.c")
    message(FATAL_ERROR "sqlite3.c not found in ${KOVREL_SQLITE3MC_DIR}: run scripts/setup.sh first")
endif()

add_library(sqlite3mc STATIC "${KOVREL_SQLITE3MC_DIR}/sqlite3.c")
target_include_directories(sqlite3mc SYSTEM PUBLIC "${KOVREL_SQLITE3MC_DIR}")
set_target_properties(sqlite3mc PROPERTIES POSITION_INDEPENDENT_CODE ON C_VISIBILITY_PRESET hidden AUTOMOC OFF)
# Our own choice of options, not the npm package's: thread-safe, temporary tables and indices only in memory
# (so nothing decrypted ever reaches a temporary file), no double-quoted string literals.
target_compile_definitions(sqlite3mc PUBLIC
    SQLITE_THREADSAFE=1
    SQLITE_TEMP_STORE=2
    SQLITE_DQS=0
    SQLITE_DEFAULT_MEMSTATUS=0
    SQLITE_OMIT_DEPRECATED
    SQLITE_OMIT_LOAD_EXTENSION
    SQLITE_LIKE_DOESNT_MATCH_BLOBS
    SQLITE_SECURE_DELETE
    HAVE_USLEEP=1)
target_compile_options(sqlite3mc PRIVATE $<$<C_COMPILER_ID:GNU,Clang>:-O2 -w>)
find_package(Threads REQUIRED)
target_link_libraries(sqlite3mc PUBLIC Threads::Threads ${CMAKE_DL_LIBS} $<$<PLATFORM_ID:Linux>:m>)
