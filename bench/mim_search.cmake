# The simulated crosses come from the MIM tests' fixtures.
veltrix_bench(NAME bench_mim_search
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mim_search.cpp
              DEPS veltrix_analyses_mim)
target_include_directories(bench_mim_search PRIVATE ${PROJECT_SOURCE_DIR}/tests/analyses/mim)
