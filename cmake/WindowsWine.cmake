# Running what the Windows build made, for the tests and the build's own steps (the test listing,
# the pictures drawn at build time): under Wine, in a prefix of the build folder's own, finding the
# Qt DLLs, the compiler's DLLs and Qt's plugins (found from Qt6Core.dll's folder) without copies
# beside them. Included by WindowsQtToolchain.cmake once the Windows Qt exists.
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=libstdc++-6.dll
                OUTPUT_VARIABLE gccDll OUTPUT_STRIP_TRAILING_WHITESPACE)
get_filename_component(gccDllDir ${gccDll} DIRECTORY)
if(TESMIRA_WINE)
    # On Windows the offscreen platform of the window tests reads its fonts from one folder
    # only: it gets the ones the program's font substitutions name on Linux, so that the
    # tests measure text as they do there.
    file(GLOB fonts /usr/share/fonts/truetype/liberation2/LiberationSans-*.ttf
         /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
         /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
    file(COPY ${fonts} DESTINATION ${CMAKE_BINARY_DIR}/offscreen-fonts)
    # Wine's path list is separated by semicolons, which a CMake list cannot carry through
    # every command that uses the emulator; a small script carries it instead. Wine keeps the
    # QT_ variables of Linux from Windows programs and passes WINEQT_ ones on under their QT_
    # names: the tests' own settings (QT_SCALE_FACTOR and the like) go that way. Qt's messages
    # go to the test's output rather than to a debugger that is not there.
    set(wineRun ${CMAKE_BINARY_DIR}/wine-run)
    file(WRITE ${wineRun}
         "#!/bin/sh\n"
         "export WINEPREFIX='${CMAKE_BINARY_DIR}/wine' WINEDEBUG=-all\n"
         "export WINEPATH='Z:${TESMIRA_QT_ROOT}/bin;Z:${gccDllDir};Z:${TESMIRA_MINGW_ROOT}/lib'\n"
         "export QT_QPA_FONTDIR='Z:${CMAKE_BINARY_DIR}/offscreen-fonts' QT_FORCE_STDERR_LOGGING=1\n"
         "for name in $(env | sed -n 's/^\\(QT_[A-Za-z0-9_]*\\)=.*/\\1/p'); do\n"
         "    eval \"export WINE$name=\\\"\\$$name\\\"\"\n"
         "done\n"
         "exec '${TESMIRA_WINE}' \"$@\"\n")
    file(CHMOD ${wineRun} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
         GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${wineRun})
endif()

# The test programs are listed when ctest starts rather than right after each is linked: a Wine
# prefix just made, on a machine busy building, can take longer to start the first one than the
# listing may.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
