veltrix_bench(NAME bench_stepscan SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/stepscan.cpp
              DEPS veltrix_engine_modules)
