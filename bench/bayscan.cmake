# The simulated backcross is written by the engine tests' cross-file writers.
veltrix_bench(NAME bench_bayscan
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bayscan.cpp
                      ${PROJECT_SOURCE_DIR}/tests/engine/modules/cross_files.cpp
              DEPS veltrix_analyses_bayesian)
target_include_directories(bench_bayscan PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/engine/modules ${PROJECT_SOURCE_DIR}/tests/engine/core/support)
