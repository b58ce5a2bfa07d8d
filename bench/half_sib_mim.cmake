# The simulated half-sib data come from the multi-trait MIM tests' fixtures.
veltrix_bench(NAME bench_half_sib_mim
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/half_sib_mim.cpp
              DEPS veltrix_analyses_mim_half_sib)
target_include_directories(bench_half_sib_mim PRIVATE
    ${PROJECT_SOURCE_DIR}/tests/analyses/multitrait_mim ${PROJECT_SOURCE_DIR}/tests/analyses/mim)
