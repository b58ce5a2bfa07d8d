# The simulated inputs come from the multi-location tests' fixtures.
veltrix_bench(NAME bench_multi_location
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/multi_location.cpp
              DEPS veltrix_analyses_multi_location)
target_include_directories(bench_multi_location PRIVATE ${PROJECT_SOURCE_DIR}/tests/analyses/multi_location)
