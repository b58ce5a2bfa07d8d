# The simulated crosses are written by the engine tests' cross-file writers.
veltrix_bench(NAME bench_stepscan
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/stepscan.cpp
                      ${PROJECT_SOURCE_DIR}/tests/engine/modules/cross_files.cpp
              DEPS veltrix_engine_modules)
target_include_directories(bench_stepscan PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/engine/modules ${PROJECT_SOURCE_DIR}/tests/engine/core/support)
