veltrix_bench(NAME bench_matrix SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/matrix.cpp DEPS veltrix_foundation)
