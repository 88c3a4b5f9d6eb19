# Cross-builds for 64-bit Windows with Debian's mingw-w64 compiler (the POSIX threads flavour,
# which std::thread and std::mutex need). Used by scripts/build-windows.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QM54_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QM54_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QM54_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${QM54_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${QM54_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The programs run under Wine when the tests are discovered or run from the build.
find_program(QM54_WINE NAMES wine64 wine)
if(QM54_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QM54_WINE})
endif()
