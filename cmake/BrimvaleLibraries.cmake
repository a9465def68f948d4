# The product is built in layers, one static library a source folder, each linking only the
# folders below it:
#
#   foundation <- identifiers <- state <- modulation <- engine
#                                    state <- content
#                                    state <- uikit <- widgets <- editor (+ engine, content)
#
# and the plug-in target (src/plugin) holds the entry point and the editor factory on top.
# The layering is enforced by the include paths: a folder's library sees its own headers and
# those of the folders it links, through a per-folder include root that holds nothing else,
# so an include that climbs fails to compile.

# The JUCE modules, compiled once for every library, tool and test runner of the product.
# Their include folders reach our code as system folders, so that our stricter warnings
# judge our own code only.
add_library(brimvale_juce STATIC)
target_link_libraries(brimvale_juce
    PRIVATE
        juce::juce_audio_formats
        juce::juce_audio_processors
        juce::juce_dsp
        juce::juce_opengl
        $<TARGET_NAME_IF_EXISTS:juce::pkgconfig_JUCE_IMG_LINUX_DEPS>
    PUBLIC
        PkgConfig::JUCE_SYSTEM_LIBS
        juce::juce_recommended_config_flags
        brimvale_sanitizers)
target_compile_definitions(brimvale_juce
    PUBLIC
        JUCE_WEB_BROWSER=0
        JUCE_USE_CURL=0
        JUCE_VST3_CAN_REPLACE_VST2=0
        JUCE_VST3_EMULATE_MIDI_CC_WITH_PARAMETERS=0
        JUCE_USE_MP3AUDIOFORMAT=0
        JUCE_DISPLAY_SPLASH_SCREEN=0
        JUCE_MODAL_LOOPS_PERMITTED=1
        JUCE_STRICT_REFCOUNTEDPOINTER=1
    INTERFACE
        $<TARGET_PROPERTY:brimvale_juce,COMPILE_DEFINITIONS>)
target_include_directories(brimvale_juce SYSTEM INTERFACE
    $<TARGET_PROPERTY:brimvale_juce,INCLUDE_DIRECTORIES>)
target_compile_options(brimvale_juce PRIVATE -Wall -Wextra $<$<CXX_COMPILER_ID:GNU>:-Wno-dangling-pointer>)
set_target_properties(brimvale_juce PROPERTIES POSITION_INDEPENDENT_CODE ON)

set(BRIMVALE_LAYER_ROOT "${CMAKE_BINARY_DIR}/layers")

# JUCE's module headers are most of what the compiler reads for any source of ours (some six
# seconds of every compile), so the sources of a target are compiled as one batch that reads
# those headers once. A batch shares one scope between its sources, so a source's private names
# live in a namespace named after the file (see the README's "Code private to a file").
# -DBRIMVALE_BATCHES=OFF compiles every source on its own, as the thread-sanitizer tree of the
# test command does, so that a source that leans on an include of an earlier one in its batch fails.
option(BRIMVALE_BATCHES "Compile each target's sources as one batch" ON)
function(brimvale_compile_in_batches target)
    if(BRIMVALE_BATCHES)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 0)
    endif()
endfunction()

# The one kind of source that never joins a batch: one that talks to Xlib. It asks the framework
# for Xlib's headers (JUCE_GUI_BASICS_INCLUDE_XHEADERS), which a batch would have read without them
# already, and Xlib's macros (None, Bool, Status, True, Success...) must reach no other source.
function(brimvale_compile_with_xlib)
    set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# brimvale_add_layer(folder [lower libraries...]): the library brimvale_<folder> from every
# source of src/<folder>, with an include root that exposes src/<folder> alone. A folder of
# headers only makes an interface library.
function(brimvale_add_layer folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp")
    file(GLOB_RECURSE headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${folder}/*.h")
    set(root "${BRIMVALE_LAYER_ROOT}/${folder}")
    file(MAKE_DIRECTORY "${root}")
    if(EXISTS "${PROJECT_SOURCE_DIR}/src/${folder}")
        file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${folder}" "${root}/${folder}" SYMBOLIC)
    endif()

    set(target brimvale_${folder})
    if(sources)
        add_library(${target} STATIC ${sources} ${headers})
        target_include_directories(${target} PUBLIC "${root}")
        target_link_libraries(${target} PUBLIC ${ARGN} brimvale_juce PRIVATE brimvale_warnings)
        set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
        brimvale_compile_in_batches(${target})
    else()
        add_library(${target} INTERFACE ${headers})
        target_include_directories(${target} INTERFACE "${root}")
        target_link_libraries(${target} INTERFACE ${ARGN} brimvale_juce)
    endif()
endfunction()

brimvale_add_layer(foundation)
target_link_libraries(brimvale_foundation PRIVATE brimvale_resources)
target_compile_definitions(brimvale_foundation PRIVATE BRIMVALE_VERSION_STRING="${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}")
brimvale_add_layer(identifiers brimvale_foundation)
brimvale_add_layer(state brimvale_identifiers)
brimvale_add_layer(modulation brimvale_state)
brimvale_add_layer(engine brimvale_modulation)
brimvale_add_layer(uikit brimvale_state)
target_link_libraries(brimvale_uikit PRIVATE brimvale_resources X11)
brimvale_compile_with_xlib("${PROJECT_SOURCE_DIR}/src/uikit/StaleWindowErrorGuard.cpp")
brimvale_add_layer(widgets brimvale_uikit)
brimvale_add_layer(content brimvale_state)
brimvale_add_layer(editor brimvale_widgets brimvale_engine brimvale_content)
