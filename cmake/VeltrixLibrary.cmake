# veltrix_library(NAME <target> [AREAS] [DEPS <targets>...] [PUBLIC_LIBS <libs>...])
# Builds every .cpp of the calling folder into one static library whose
# include root is src/, so headers are included as "foundation/matrix.h".
# With AREAS the .cpp files of its subfolders (one level down) join it too:
# the window side keeps its areas (shell/, scan/, ...) in one library.
function(veltrix_library)
  cmake_parse_arguments(ARG "AREAS" "NAME" "DEPS;PUBLIC_LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_AREAS)
    file(GLOB area_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/*.cpp)
    list(APPEND sources ${area_sources})
  endif()
  if(sources)
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} ${ARG_PUBLIC_LIBS})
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
  add_test(NAME ${ARG_NAME} COMMAND ${ARG_NAME} --gtest_brief=1
           WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
endfunction()

# veltrix_screen_test(NAME <program> SOURCES <files>... [DEPS <targets>...])
# A GoogleTest program that drives the wxWidgets backend on a virtual display:
# CTest runs it under xvfb-run (only when the backend is built and xvfb-run
# exists). It gets the backend's toolkit settings, so that it can look at the
# widgets; leaks the desktop libraries keep until exit are suppressed.
function(veltrix_screen_test)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;DEPS" ${ARGN})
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
  add_test(NAME ${ARG_NAME}
           COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x800x24"
                   $<TARGET_FILE:${ARG_NAME}> --gtest_brief=1)
  # A slow two-core machine under load needs minutes for a screen test.
  set_tests_properties(${ARG_NAME} PROPERTIES
      TIMEOUT 600
      ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/apps/gui_leak_suppressions.txt:print_suppressions=0")
endfunction()
