# Cross-building the whole program for 64-bit Windows: Qt itself, and Tesmira against that Qt.
# scripts/build-windows sets the two folders below in the environment, and uses this file for both.
#   TESMIRA_MINGW_ROOT  newer MinGW-w64 headers and import libraries, unpacked from their Debian
#                       packages (the x86_64-w64-mingw32 folder); Qt's Windows platform plugin needs
#                       interfaces that the machine's older headers lack
#   TESMIRA_QT_ROOT     the Windows Qt, once it is built (empty while Qt itself is built)
# Unlike the Qt-free build, the compiler's own libraries are DLLs here, as Qt's are: one C++
# runtime for the program and every Qt DLL it loads.
set(TESMIRA_SHARED_RUNTIME ON)
include(${CMAKE_CURRENT_LIST_DIR}/WindowsToolchain.cmake)

# Kept in the cache for later builds of the folder, and in the environment for CMake's own test
# projects, which see no cache.
foreach(root TESMIRA_MINGW_ROOT TESMIRA_QT_ROOT)
    if(DEFINED ENV{${root}})
        set(${root} "$ENV{${root}}" CACHE PATH "" FORCE)
    endif()
    set(ENV{${root}} "${${root}}")
endforeach()
if(NOT IS_DIRECTORY "${TESMIRA_MINGW_ROOT}/include")
    message(FATAL_ERROR "TESMIRA_MINGW_ROOT must name the newer MinGW-w64 headers' folder")
endif()

# The newer headers take the place of the machine's in the compiler's own search order, so that
# the C++ library's #include_next still finds the C headers after it.
execute_process(COMMAND ${CMAKE_C_COMPILER} -print-file-name=include
                OUTPUT_VARIABLE gccInclude OUTPUT_STRIP_TRAILING_WHITESPACE)
set(cDirs ${gccInclude} ${gccInclude}-fixed ${TESMIRA_MINGW_ROOT}/include)
set(cxxDirs ${gccInclude}/c++ ${gccInclude}/c++/${TESMIRA_MINGW_TRIPLET} ${gccInclude}/c++/backward
            ${cDirs})
list(TRANSFORM cDirs PREPEND "-isystem ")
list(TRANSFORM cxxDirs PREPEND "-isystem ")
list(JOIN cDirs " " cDirs)
list(JOIN cxxDirs " " cxxDirs)
set(CMAKE_C_FLAGS_INIT "-nostdinc ${cDirs}")
set(CMAKE_CXX_FLAGS_INIT "-nostdinc ${cxxDirs}")
# Start files and libraries from the same newer copy; -B for the start files, -L for the rest.
set(linkDirs "-B${TESMIRA_MINGW_ROOT}/lib/ -L${TESMIRA_MINGW_ROOT}/lib")
set(CMAKE_EXE_LINKER_FLAGS_INIT ${linkDirs})
set(CMAKE_SHARED_LINKER_FLAGS_INIT ${linkDirs})
set(CMAKE_MODULE_LINKER_FLAGS_INIT ${linkDirs})

set(CMAKE_FIND_ROOT_PATH ${TESMIRA_MINGW_ROOT} /usr/${TESMIRA_MINGW_TRIPLET})
if(TESMIRA_QT_ROOT)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${TESMIRA_QT_ROOT})
    # How the build runs what it built, kept apart: the Qt build depends on nothing in it.
    include(${CMAKE_CURRENT_LIST_DIR}/WindowsWine.cmake)
endif()
