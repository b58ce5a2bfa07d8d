# The simulated crosses are written by the engine tests' cross-file writers.
veltrix_bench(NAME bench_jointscan
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/jointscan.cpp
                      ${PROJECT_SOURCE_DIR}/tests/engine/modules/joint_cross_fixture.cpp
                      ${PROJECT_SOURCE_DIR}/tests/engine/modules/cross_files.cpp
              DEPS veltrix_engine_modules)
target_include_directories(bench_jointscan PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/engine/modules ${PROJECT_SOURCE_DIR}/tests/engine/core/support)
