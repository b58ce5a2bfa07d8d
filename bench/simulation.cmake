veltrix_bench(NAME bench_simulation SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/simulation.cpp DEPS veltrix_simulation)
