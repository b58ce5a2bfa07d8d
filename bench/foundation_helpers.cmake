veltrix_bench(NAME bench_foundation_helpers
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/foundation_helpers.cpp
              DEPS veltrix_foundation)
