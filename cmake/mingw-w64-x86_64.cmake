# Cross-building for 64-bit Windows with Debian's MinGW-w64 (posix threads, which std::thread
# and Qt need). Used for Qt itself and for both programs.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(E32_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${E32_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${E32_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${E32_MINGW}-windres)

# Libraries and headers of the target only; programs (moc, rcc and the like) of the host.
set(CMAKE_FIND_ROOT_PATH /usr/${E32_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Tests built for Windows run under Wine.
set(CMAKE_CROSSCOMPILING_EMULATOR wine)
