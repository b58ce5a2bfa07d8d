veltrix_bench(NAME bench_qrt_reader SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/qrt_reader.cpp
              DEPS veltrix_results)
