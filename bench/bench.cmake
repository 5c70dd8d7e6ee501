# The schedule's benchmarks: refresh, load and save against the number of rows.
find_package(benchmark REQUIRED)
add_executable(schedule_bench ${CMAKE_CURRENT_LIST_DIR}/ScheduleBench.cpp)
target_include_directories(schedule_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests)
target_link_libraries(schedule_bench PRIVATE quillmere_core benchmark::benchmark)
