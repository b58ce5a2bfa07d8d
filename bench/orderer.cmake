veltrix_bench(NAME bench_orderer SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/orderer.cpp
              DEPS veltrix_engine_modules)
