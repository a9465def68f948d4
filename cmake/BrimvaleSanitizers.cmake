# Sanitizer builds. BRIMVALE_SANITIZE=address instruments with AddressSanitizer and
# UndefinedBehaviorSanitizer, =thread with ThreadSanitizer. The flags travel with the
# library target, so the JUCE modules compiled into it are instrumented as well (their
# spin locks and atomics are what ThreadSanitizer has to see), and so does everything that
# links it: the test runners and the fuzz targets.
# BRIMVALE_FUZZ adds libFuzzer's coverage instrumentation on top of address.

set(BRIMVALE_SANITIZE "" CACHE STRING "Sanitizer build: empty, 'address' (ASan + UBSan) or 'thread' (TSan)")
set_property(CACHE BRIMVALE_SANITIZE PROPERTY STRINGS "" address thread)
option(BRIMVALE_FUZZ "Build the libFuzzer targets in fuzz/ (clang only; implies BRIMVALE_SANITIZE=address)" OFF)

if(BRIMVALE_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "BRIMVALE_FUZZ needs clang (libFuzzer), not ${CMAKE_CXX_COMPILER_ID}.")
    endif()
    if(BRIMVALE_SANITIZE STREQUAL "")
        set(BRIMVALE_SANITIZE address CACHE STRING "" FORCE)
    elseif(NOT BRIMVALE_SANITIZE STREQUAL "address")
        message(FATAL_ERROR "BRIMVALE_FUZZ runs under AddressSanitizer; BRIMVALE_SANITIZE=${BRIMVALE_SANITIZE} cannot go with it.")
    endif()
endif()

add_library(brimvale_sanitizers INTERFACE)

if(BRIMVALE_SANITIZE STREQUAL "address")
    # The checks stay recoverable so that a documented suppression can pass over a finding in
    # a system library; UBSAN_OPTIONS=halt_on_error=1 (set by the scripts) makes every other
    # one stop the run. float-cast-overflow matters in audio code and is not in the default set.
    set(brimvale_sanitizer_flags -fsanitize=address,undefined,float-cast-overflow)
elseif(BRIMVALE_SANITIZE STREQUAL "thread")
    set(brimvale_sanitizer_flags -fsanitize=thread)
elseif(NOT BRIMVALE_SANITIZE STREQUAL "")
    message(FATAL_ERROR "BRIMVALE_SANITIZE must be empty, 'address' or 'thread', not '${BRIMVALE_SANITIZE}'.")
endif()

if(brimvale_sanitizer_flags)
    message(STATUS "Brimvale: sanitizer build (${BRIMVALE_SANITIZE})")
    # -O1 keeps the instrumented runs quick while the reports still point at the right
    # lines; line tables alone keep the JUCE part's compile time and size down.
    target_compile_options(brimvale_sanitizers INTERFACE
        ${brimvale_sanitizer_flags} -O1 -gline-tables-only -fno-omit-frame-pointer)
    target_link_options(brimvale_sanitizers INTERFACE ${brimvale_sanitizer_flags})
    if(BRIMVALE_FUZZ)
        # Coverage for the fuzzer across the library, but for the audio loops that read no input
        # (see the list); only the fuzz targets link its main. The flag names a copy of the list's
        # patterns whose name carries their hash: neither the compiler's dependency files nor
        # ccache follow the list itself, so an edited pattern would otherwise leave every object
        # as it was, while an edited comment rebuilds nothing.
        set(ignorelist "${PROJECT_SOURCE_DIR}/fuzz/coverage-ignorelist.txt")
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ignorelist}")
        file(STRINGS "${ignorelist}" ignorelist_patterns REGEX "^[^#]")
        string(JOIN "\n" ignorelist_patterns ${ignorelist_patterns})
        string(SHA256 ignorelist_hash "${ignorelist_patterns}")
        string(SUBSTRING "${ignorelist_hash}" 0 16 ignorelist_hash)
        set(ignorelist_copy "${PROJECT_BINARY_DIR}/coverage-ignorelist-${ignorelist_hash}.txt")
        file(WRITE "${ignorelist_copy}" "${ignorelist_patterns}\n")
        target_compile_options(brimvale_sanitizers INTERFACE -fsanitize=fuzzer-no-link
            "-fsanitize-coverage-ignorelist=${ignorelist_copy}")
    endif()
endif()
