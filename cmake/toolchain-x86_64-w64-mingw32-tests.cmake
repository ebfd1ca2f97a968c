# Cross build of the Windows test suites, for 64-bit Windows: GoogleTest
# needs std::mutex, which only the compiler's POSIX threads model has. The
# program itself is built with the default compiler (toolchain-x86_64-...).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(MINGW_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
set(CMAKE_C_COMPILER ${MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${MINGW_PREFIX}-g++-posix)
