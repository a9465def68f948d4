# Preprocesses SOURCE (a layer's own header, then HIGHER_HEADER) with the include folders and
# definitions listed in INCLUDES and DEFINITIONS, and succeeds only when the one error is that
# HIGHER_HEADER is not found: the layer's own header must resolve, so a failure for any other
# reason (a missing folder, a broken flag) fails the test instead of passing it.
file(STRINGS "${INCLUDES}" include_folders)
file(STRINGS "${DEFINITIONS}" definitions)
set(arguments -std=c++17 -E -o /dev/null)
foreach(folder IN LISTS include_folders)
    list(APPEND arguments "-I${folder}")
endforeach()
foreach(definition IN LISTS definitions)
    list(APPEND arguments "-D${definition}")
endforeach()

execute_process(COMMAND "${COMPILER}" ${arguments} "${SOURCE}"
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)

# clang: "fatal error: 'a/b.h' file not found"; g++: "fatal error: a/b.h: No such file or directory".
string(REGEX REPLACE "([][.+*?^$()|\\\\])" "\\\\\\1" header_pattern "${HIGHER_HEADER}")
set(not_found "fatal error: '?${header_pattern}'?(: No such file or directory| file not found)")
if(result EQUAL 0)
    message(FATAL_ERROR "${SOURCE} compiled: the layer reaches ${HIGHER_HEADER}, a header above it.")
endif()
string(REGEX MATCHALL "error:" errors "${output}")
list(LENGTH errors error_count)
if(NOT output MATCHES "${not_found}" OR NOT error_count EQUAL 1)
    message(FATAL_ERROR "${SOURCE} failed for another reason than not finding ${HIGHER_HEADER}:\n${output}")
endif()
