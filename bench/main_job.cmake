veltrix_bench(NAME bench_main_job
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/main_job.cpp
              DEPS veltrix_analyses_scan veltrix_engine_modules veltrix_results_graphs)
