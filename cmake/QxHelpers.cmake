# Shared build helpers.
#
# Layer libraries take every source in their folders (new class files need no
# CMake edit).  Test folders under tests/ yield up to three executables, one per
# CTest label, chosen by the file name suffix:
#   *_test.cpp     -> label unit         (fast, no sockets)
#   *_itest.cpp    -> label integration  (test cloud, simulated base, threads)
#   *_guitest.cpp  -> label gui          (widgets offscreen, WebEngine)

set(QX_PCH_HEADER ${PROJECT_SOURCE_DIR}/src/pch.h)

function(qx_precompile target)
    if(QX_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${QX_PCH_HEADER})
        target_compile_options(${target} PRIVATE ${QX_PCH_OPTIONS})
    endif()
endfunction()

# EXCLUDE names folders inside DIRS that a higher layer takes.
function(qx_add_layer_library name)
    cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
    set(sources)
    foreach(dir IN LISTS ARG_DIRS)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS
            ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp
            ${PROJECT_SOURCE_DIR}/src/${dir}/*.h
            ${PROJECT_SOURCE_DIR}/src/${dir}/*.ui)
        list(APPEND sources ${found})
    endforeach()
    foreach(dir IN LISTS ARG_EXCLUDE)
        list(FILTER sources EXCLUDE REGEX "^${PROJECT_SOURCE_DIR}/src/${dir}/")
    endforeach()
    set(cpps ${sources})
    list(FILTER cpps INCLUDE REGEX "\\.cpp$")
    if(NOT cpps)
        # A layer without code yet still carries its include path and links.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${name} INTERFACE ${ARG_LIBS})
        return()
    endif()
    if(QX_SHARED_LAYERS)
        add_library(${name} SHARED ${sources})
    else()
        add_library(${name} STATIC ${sources})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_LIBS})
    if(QX_BUILD_FUZZ AND name IN_LIST QX_FUZZED_LAYERS)
        # The sources the targets run (QX_FUZZED_SOURCES) are optimised and
        # carry the fuzzer's coverage feedback; the sanitizer suites link the
        # same layers, the runtime's default hooks take the calls there. The
        # rest of the layer has neither: coverage took about a quarter of the
        # live channel transport's compile, which no target runs. Each listed
        # source is compiled alone, without the layer's precompiled header,
        # which is made with the layer's options.
        foreach(src IN LISTS QX_FUZZED_SOURCES)
            set(path ${PROJECT_SOURCE_DIR}/src/${src})
            if(path IN_LIST sources)
                set_source_files_properties(${path} TARGET_DIRECTORY ${name}
                    PROPERTIES COMPILE_OPTIONS "-O1;-fsanitize=fuzzer-no-link" SKIP_PRECOMPILE_HEADERS ON)
            endif()
        endforeach()
    endif()
    if(QX_SANITIZE STREQUAL "address")
        # moc's tables and dispatch code, all of a layer's in one source: with
        # UBSan and -O1 it was the layer's longest compile (16 s of CPU for
        # the core, 5 s without them). Its checks would test Qt's glue,
        # not our code; the address checks stay. The layer's precompiled
        # header, made with the layer's options, cannot serve it.
        set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
            TARGET_DIRECTORY ${name}
            PROPERTIES COMPILE_OPTIONS "-O0;-fno-sanitize=undefined"
                       SKIP_PRECOMPILE_HEADERS ON)
    endif()
    qx_precompile(${name})
endfunction()

function(qx_add_test_suites folder)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    set(dir ${PROJECT_SOURCE_DIR}/tests/${folder})
    string(REPLACE "/" "_" stem ${folder})
    foreach(kind IN ITEMS test itest guitest)
        file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*_${kind}.cpp)
        if(NOT srcs)
            continue()
        endif()
        if(kind STREQUAL "test")
            set(label unit)
            set(exe test_${stem})
        elseif(kind STREQUAL "itest")
            set(label integration)
            set(exe itest_${stem})
        else()
            set(label gui)
            set(exe guitest_${stem})
        endif()
        add_executable(${exe} ${srcs})
        target_link_libraries(${exe} PRIVATE qx_testsupport ${ARG_LIBS})
        target_compile_options(${exe} PRIVATE ${QX_TEST_COMPILE_OPTIONS})
        # Where tests find the repository's own files (not via __FILE__, which
        # ccache may make relative). Only the sources that use it get it: an
        # absolute path in every suite's flags made each clone in another
        # folder miss the compiler cache for all of them.
        # Most suites declare no meta-object of their own (and no form or
        # resource): those skip the generators, whose scan and empty output
        # each suite would otherwise make and compile.
        set(meta_objects OFF)
        foreach(src IN LISTS srcs)
            file(STRINGS ${src} uses REGEX "QX_SOURCE_DIR" LIMIT_COUNT 1)
            if(uses)
                set_property(SOURCE ${src} APPEND PROPERTY COMPILE_DEFINITIONS QX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
            endif()
            file(STRINGS ${src} declares REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE|#include [\"<](moc_|ui_)|\\.moc[\">]"
                LIMIT_COUNT 1)
            if(declares)
                set(meta_objects ON)
            endif()
        endforeach()
        set_target_properties(${exe} PROPERTIES AUTOMOC ${meta_objects} AUTOUIC ${meta_objects} AUTORCC ${meta_objects})
        if(QX_TEST_PRECOMPILED_HEADER)
            target_precompile_headers(${exe} REUSE_FROM qx_testsupport)
            # Most suites' moc source is empty: loading the header into it
            # took four times as long as compiling it without.
            if(meta_objects)
                set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${exe}_autogen/mocs_compilation.cpp
                    TARGET_DIRECTORY ${exe} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
            endif()
        else()
            qx_precompile(${exe})
        endif()
        add_test(NAME ${exe} COMMAND ${exe})
        # The longest suites start first, so that none is left running alone
        # at the end; without timings of an earlier run in the folder, a
        # suite's source size is the guess of its length.
        set(cost 0)
        foreach(src IN LISTS srcs)
            file(SIZE ${src} bytes)
            math(EXPR cost "${cost} + ${bytes} / 1000")
        endforeach()
        # A unit suite runs in a second or two whatever its size (all of them
        # together in under a minute); the others wait on timers and windows.
        if(kind STREQUAL "test")
            math(EXPR cost "${cost} / 20")
        endif()
        set_tests_properties(${exe} PROPERTIES LABELS ${label} TIMEOUT ${QX_TEST_TIMEOUT} COST ${cost})
    endforeach()
endfunction()
