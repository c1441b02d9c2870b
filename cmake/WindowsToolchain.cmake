# Cross-building for 64-bit Windows with Debian's MinGW-w64 compiler (g++-mingw-w64-x86-64-posix,
# the thread model that has std::thread and std::mutex). Only the half without Qt can be built so:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/WindowsToolchain.cmake \
#         -DTESMIRA_QT=OFF -DTESMIRA_BENCHMARKS=OFF -DGTest_DIR=<GoogleTest built with this file>
# scripts/test-windows does all of it and runs the tests under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TESMIRA_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TESMIRA_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TESMIRA_MINGW_TRIPLET}-g++-posix)

set(CMAKE_FIND_ROOT_PATH /usr/${TESMIRA_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The compiler's own libraries are linked in, so that a program runs without DLLs beside it
# (WindowsQtToolchain.cmake keeps them as DLLs, as Qt's are).
if(NOT TESMIRA_SHARED_RUNTIME)
    set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
endif()

# Test programs run under Wine, in a prefix of the build folder's own that nothing else shares;
# the test run and the test listing then need no setting of their own.
find_program(TESMIRA_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(TESMIRA_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${CMAKE_COMMAND} -E env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all ${TESMIRA_WINE})
endif()
