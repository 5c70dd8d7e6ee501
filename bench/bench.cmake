# The schedule's benchmarks: refresh, load and save against the number of rows.
find_package(benchmark REQUIRED)
add_executable(schedule_bench ${CMAKE_CURRENT_LIST_DIR}/ScheduleBench.cpp)
target_include_directories(schedule_bench PRIVATE ${CMAKE_CURRENT_LIST_DIR}/../tests)
# Saved with the program's own file operations, syncs and all.
target_link_libraries(schedule_bench PRIVATE quillmere_core quillmere_platform_files benchmark::benchmark)
