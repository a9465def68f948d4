# Typesets one manual: cmake -DGROFF=... -DSOURCE=... -DOUTPUT=... -P MakeManual.cmake
# groff writes the PDF to its standard output; a failed run must not leave half a manual.
execute_process(
    COMMAND "${GROFF}" -k -ms -Tpdf -dpaper=a4 -P-pa4 "${SOURCE}"
    OUTPUT_FILE "${OUTPUT}.part"
    RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE "${OUTPUT}.part")
    message(FATAL_ERROR "groff could not typeset ${SOURCE}: ${result}")
endif()
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
