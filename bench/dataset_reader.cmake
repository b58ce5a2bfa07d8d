veltrix_bench(NAME bench_dataset_reader
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/dataset_reader.cpp
              DEPS veltrix_analyses_scan)
