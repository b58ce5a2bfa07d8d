# The simulated populations come from the multi-trait MIM tests' fixtures.
veltrix_bench(NAME bench_multitrait_mim
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/multitrait_mim.cpp
              DEPS veltrix_analyses_multitrait_mim)
target_include_directories(bench_multitrait_mim PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/analyses/multitrait_mim ${PROJECT_SOURCE_DIR}/tests/analyses/mim)
