# The fuzz build: every library instrumented for libFuzzer's coverage and checked by ASan and
# UBSan, so that the targets in fuzz/ see into the code they drive. Clang only; build just the
# fuzz targets there (target fuzz_targets), as scripts/fuzz does.
option(TESMIRA_FUZZ "Build the fuzz targets in fuzz/ (needs Clang)" OFF)
if(TESMIRA_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "TESMIRA_FUZZ needs Clang, e.g. -DCMAKE_CXX_COMPILER=clang++-14")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                        -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()
