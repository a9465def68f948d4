# Warnings for our own code. The test command turns them into errors (BRIMVALE_WERROR); JUCE's
# modules keep the warnings they are compiled with, and their headers reach our code as
# system headers, so these flags judge our code alone.
option(BRIMVALE_WERROR "Treat warnings in the project's own code as errors" OFF)

set(BRIMVALE_WARNING_FLAGS
    -Wall -Wextra -Wshadow
    # g++ 12 reports false dangling pointers inside JUCE's ListenerList.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>
    # clang's conversion checks are precise enough to keep as errors; the sanitizer trees, built
    # with clang, enforce them. -Wfloat-equal stays off: every exact comparison in the code is
    # meant (a changed value, a -1 "unset" mark, a memo key, a zero-length segment).
    $<$<CXX_COMPILER_ID:Clang>:-Wconversion -Wsign-conversion -Wswitch-enum -Wextra-semi -Wunused-private-field>
    $<$<BOOL:${BRIMVALE_WERROR}>:-Werror>)

add_library(brimvale_warnings INTERFACE)
target_compile_options(brimvale_warnings INTERFACE ${BRIMVALE_WARNING_FLAGS})
