veltrix_bench(NAME bench_intscan SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/intscan.cpp DEPS veltrix_engine_modules)
