# Build speed: every library and test program below compiles its .cpp files
# in unity batches (VELTRIX_UNITY_BUILD) and includes a precompiled header of
# the standard library (and, in test programs, of GoogleTest) first
# (VELTRIX_PRECOMPILED_HEADERS). A unity batch is one translation unit, so
# names at file scope (anonymous namespaces, static functions, constants)
# must differ between the .cpp files of one target: give them names that say
# what they are. Turn both off to check that every file includes what it uses.
option(VELTRIX_UNITY_BUILD "Compile each target's sources in unity batches" ON)
option(VELTRIX_PRECOMPILED_HEADERS "Precompile the standard and test headers" ON)
set(VELTRIX_UNITY_BATCH_SIZE 8 CACHE STRING "Source files per unity batch (0: the whole target)")

set(VELTRIX_STD_HEADERS
    <algorithm> <array> <cmath> <cstdint> <cstdio> <cstdlib> <filesystem> <fstream>
    <functional> <map> <memory> <optional> <sstream> <stdexcept> <string> <utility>
    <vector>)

# veltrix_build_speed(<target> [<extra headers to precompile>...])
function(veltrix_build_speed target)
  if(VELTRIX_UNITY_BUILD)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELTRIX_UNITY_BATCH_SIZE})
  endif()
  if(VELTRIX_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE ${VELTRIX_STD_HEADERS} ${ARGN})
  endif()
endfunction()

# veltrix_test_build_speed(<program>): a test program's own code is compiled
# without optimisation in the sanitizer builds (where everything else is -O1):
# the tests' bodies are long runs of assertions that the optimiser only slows
# down, while the code they test stays optimised in its libraries.
function(veltrix_test_build_speed target)
  veltrix_build_speed(${target} <gmock/gmock.h> <gtest/gtest.h>)
  if(VELTRIX_SANITIZE OR VELTRIX_SANITIZE_THREAD)
    target_compile_options(${target} PRIVATE -O0)
  endif()
endfunction()

# veltrix_library(NAME <target> [AREAS] [DEPS <targets>...] [PUBLIC_LIBS <libs>...]
#                 [PRECOMPILE <headers>...])
# Builds every .cpp of the calling folder into one static library whose
# include root is src/, so headers are included as "foundation/matrix.h".
# With AREAS the .cpp files of its subfolders (one level down) join it too:
# the window side keeps its areas (shell/, scan/, ...) in one library.
# PRECOMPILE adds headers to the library's precompiled header (the toolkit's
# in the screen backend).
function(veltrix_library)
  cmake_parse_arguments(ARG "AREAS" "NAME" "DEPS;PUBLIC_LIBS;PRECOMPILE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_AREAS)
    file(GLOB area_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
    list(APPEND sources ${area_sources})
  endif()
  if(sources)
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
    veltrix_build_speed(${ARG_NAME} ${ARG_PRECOMPILE})
  else()
    add_library(${ARG_NAME} INTERFACE)
    target_include_directories(${ARG_NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${ARG_NAME} INTERFACE ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
  endif()
endfunction()

# veltrix_test(NAME <program> [AREAS] [DEPS <targets>...])
# One GoogleTest program from the .cpp files of the calling folder (with
# AREAS also those one folder down), run by CTest with the fixture folder
# tests/data as VELTRIX_TEST_DATA.
function(veltrix_test)
  cmake_parse_arguments(ARG "AREAS" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_AREAS)
    file(GLOB area_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
    list(APPEND sources ${area_sources})
  endif()
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  target_compile_definitions(${ARG_NAME} PRIVATE
      VELTRIX_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
  veltrix_test_build_speed(${ARG_NAME})
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# veltrix_screen_test(NAME <program> SOURCES <files>... [DEPS <targets>...])
# A GoogleTest program that drives the wxWidgets backend on a virtual display:
# CTest runs it under xvfb-run (only when the backend is built and xvfb-run
# exists). It gets the backend's toolkit settings, so that it can look at the
# widgets; leaks the desktop libraries keep until exit are suppressed.
function(veltrix_screen_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS;DEFINITIONS" ${ARGN})
  find_program(XVFB_RUN xvfb-run)
  if(NOT TARGET veltrix_platform_wx OR NOT XVFB_RUN)
    return()
  endif()
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} veltrix_platform_wx
                        GTest::gmock GTest::gtest)
  get_target_property(wx_includes veltrix_platform_wx INCLUDE_DIRECTORIES)
  get_target_property(wx_definitions veltrix_platform_wx COMPILE_DEFINITIONS)
  target_include_directories(${ARG_NAME} SYSTEM PRIVATE ${wx_includes})
  target_compile_definitions(${ARG_NAME} PRIVATE ${wx_definitions})
  # Screenshots go to the calling test folder's build folder; the sources
  # give the examples and fixtures that the screen tests open.
  target_compile_definitions(${ARG_NAME} PRIVATE
                             VELTRIX_SCREENSHOT_DIR="${CMAKE_CURRENT_BINARY_DIR}"
                             VELTRIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                             ${ARG_DEFINITIONS})
  veltrix_test_build_speed(${ARG_NAME})
  add_test(NAME ${ARG_NAME}
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24"
                   $<TARGET_FILE:${ARG_NAME}> --gtest_brief=1)
  # A slow two-core machine under load needs minutes for a screen test.
  set_tests_properties(${ARG_NAME} PROPERTIES
      TIMEOUT 600
      ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/apps/gui_leak_suppressions.txt:print_suppressions=0")
endfunction()
