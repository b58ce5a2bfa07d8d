# The simulated crosses come from the category tests' ordinal-cross helper.
veltrix_bench(NAME bench_category_scan
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/category_scan.cpp
              DEPS veltrix_analyses_category)
target_include_directories(bench_category_scan PRIVATE ${PROJECT_SOURCE_DIR}/tests/analyses/category)
