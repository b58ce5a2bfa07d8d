# The simulated crosses are the MIM library tests'; their engine files are
# written with the workbench's conversions.
veltrix_bench(NAME bench_mim_library
              SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mim_library.cpp
              DEPS veltrix_analyses_mim_library veltrix_analyses_scan veltrix_engine_modules)
target_include_directories(bench_mim_library PRIVATE ${PROJECT_SOURCE_DIR}/tests/analyses/mim_library)
target_compile_definitions(bench_mim_library PRIVATE
    VELTRIX_TEST_DATA="${PROJECT_SOURCE_DIR}/tests/data")
