veltrix_bench(NAME bench_cim_permutation
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/cim_permutation.cpp
              DEPS veltrix_analyses_scan veltrix_engine_modules)
