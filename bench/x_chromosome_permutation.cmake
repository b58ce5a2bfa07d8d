veltrix_bench(NAME bench_x_chromosome_permutation
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/x_chromosome_permutation.cpp
              DEPS veltrix_analyses_scan veltrix_engine_modules)
