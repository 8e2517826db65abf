# SQLite: the pinned amalgamation (tools/fetch-sqlite.sh) built into
# "sqlite3.dll" for the product; natively the tests use the same amalgamation
# as a static library, so both trees run one SQLite version.
set(ZUVO_SQLITE_DIR ${ZUVO_THIRD_PARTY}/sqlite)
if(NOT EXISTS ${ZUVO_SQLITE_DIR}/sqlite3.c)
  message(FATAL_ERROR "SQLite amalgamation missing: run tools/install-deps.sh")
endif()
file(SHA256 ${ZUVO_SQLITE_DIR}/sqlite3.c _zuvo_sqlite_sha)
file(READ ${ZUVO_ROOT}/tools/sqlite3.c.sha256 _zuvo_sqlite_expected)
string(STRIP "${_zuvo_sqlite_expected}" _zuvo_sqlite_expected)
if(NOT _zuvo_sqlite_sha STREQUAL _zuvo_sqlite_expected)
  message(FATAL_ERROR "third_party/sqlite/sqlite3.c does not match its pinned SHA-256")
endif()
set(_zuvo_sqlite_flags SQLITE_THREADSAFE=1 SQLITE_DEFAULT_PAGE_SIZE=1024 SQLITE_OMIT_LOAD_EXTENSION)
# The client opens its catalogue afresh for every operation. Reading the pages
# through a file mapping rather than one ReadFile per 1 KB page keeps listing a
# large catalogue close to the cost on a warm connection (notably under Wine).
list(APPEND _zuvo_sqlite_flags SQLITE_DEFAULT_MMAP_SIZE=268435456)
