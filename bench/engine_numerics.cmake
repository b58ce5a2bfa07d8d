veltrix_bench(NAME bench_engine_numerics SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/engine_numerics.cpp DEPS veltrix_engine_core)
