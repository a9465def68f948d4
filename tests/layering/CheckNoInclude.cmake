# Fails when a source or header below FOLDER includes a header matching the regular expression
# FORBIDDEN, and names each such include.
file(GLOB_RECURSE sources "${FOLDER}/*.cpp" "${FOLDER}/*.h")
set(found "")
foreach(source IN LISTS sources)
    file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]${FORBIDDEN}[>\"]")
    foreach(line IN LISTS includes)
        string(APPEND found "\n  ${source}: ${line}")
    endforeach()
endforeach()
if(found)
    message(FATAL_ERROR "forbidden includes:${found}")
endif()
message(STATUS "no source under ${FOLDER} includes ${FORBIDDEN}")
