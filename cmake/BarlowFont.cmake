# The editor's UI font, Barlow Regular (SIL Open Font License 1.1), is not kept
# in the repository: configuring fetches it from its npm package, checks it
# against the pinned digest and leaves it, with its licence text, in the build
# tree. Sets BRIMVALE_FONT_FILE (named so that the embedded resource becomes
# barlowreg_ttf) and BRIMVALE_FONT_LICENCE_FILE.

set(BRIMVALE_FONT_PACKAGE "@expo-google-fonts/barlow")
set(BRIMVALE_FONT_PACKAGE_VERSION "0.4.1")
set(BRIMVALE_FONT_PACKAGE_PATH "400Regular/Barlow_400Regular.ttf")
set(BRIMVALE_FONT_SHA256 "77fb1ac54d2ceb980e3ebdfa7a9d0f64e85a66e4fdfb7f914a7b0aa08fb33a5d")

set(BRIMVALE_FONT_DIR "${CMAKE_BINARY_DIR}/font")
set(BRIMVALE_FONT_FILE "${BRIMVALE_FONT_DIR}/barlowreg.ttf")
set(BRIMVALE_FONT_LICENCE_FILE "${BRIMVALE_FONT_DIR}/Barlow_OFL.txt")

function(brimvale_font_is_present result)
    set(${result} FALSE PARENT_SCOPE)
    if(EXISTS "${BRIMVALE_FONT_FILE}" AND EXISTS "${BRIMVALE_FONT_LICENCE_FILE}")
        file(SHA256 "${BRIMVALE_FONT_FILE}" digest)
        if(digest STREQUAL BRIMVALE_FONT_SHA256)
            set(${result} TRUE PARENT_SCOPE)
        endif()
    endif()
endfunction()

function(brimvale_fetch_font)
    set(package "${BRIMVALE_FONT_PACKAGE}@${BRIMVALE_FONT_PACKAGE_VERSION}")
    set(failure "Cannot get the UI font (${package}, file ${BRIMVALE_FONT_PACKAGE_PATH}) from the npm registry")

    find_program(BRIMVALE_NPM npm)
    if(NOT BRIMVALE_NPM)
        message(FATAL_ERROR "${failure}: npm is not installed (Debian package 'npm').")
    endif()

    set(work_dir "${BRIMVALE_FONT_DIR}/npm")
    file(REMOVE_RECURSE "${work_dir}")
    file(MAKE_DIRECTORY "${work_dir}")
    message(STATUS "Fetching the UI font ${package} with npm")
    execute_process(
        COMMAND "${BRIMVALE_NPM}" pack "${package}" --loglevel=error
        WORKING_DIRECTORY "${work_dir}"
        RESULT_VARIABLE npm_result
        OUTPUT_VARIABLE npm_output
        ERROR_VARIABLE npm_error)
    file(GLOB tarballs "${work_dir}/*.tgz")
    if(NOT npm_result EQUAL 0 OR NOT tarballs)
        message(FATAL_ERROR "${failure}: 'npm pack ${package}' failed (${npm_result}).\n${npm_error}")
    endif()

    file(ARCHIVE_EXTRACT INPUT "${tarballs}" DESTINATION "${work_dir}")
    set(ttf "${work_dir}/package/${BRIMVALE_FONT_PACKAGE_PATH}")
    set(licence "${work_dir}/package/LICENSE_FONT")
    if(NOT EXISTS "${ttf}" OR NOT EXISTS "${licence}")
        message(FATAL_ERROR "${failure}: the package holds no ${BRIMVALE_FONT_PACKAGE_PATH} or LICENSE_FONT.")
    endif()
    file(SHA256 "${ttf}" digest)
    if(NOT digest STREQUAL BRIMVALE_FONT_SHA256)
        message(FATAL_ERROR "${failure}: the font's SHA-256 is ${digest}, expected ${BRIMVALE_FONT_SHA256}.")
    endif()

    file(COPY_FILE "${ttf}" "${BRIMVALE_FONT_FILE}")
    file(COPY_FILE "${licence}" "${BRIMVALE_FONT_LICENCE_FILE}")
    file(REMOVE_RECURSE "${work_dir}")
endfunction()

brimvale_font_is_present(font_present)
if(NOT font_present)
    brimvale_fetch_font()
endif()
