add_library(brimvale_warnings INTERFACE)
target_compile_options(brimvale_warnings INTERFACE
    -Wall -Wextra
    # g++ 12 reports false dangling pointers inside JUCE's ListenerList.
    $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)
