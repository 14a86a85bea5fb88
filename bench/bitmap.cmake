# Loading a 400 x 400 24-bit picture file into a picture, beside QImage's own load.
add_executable(bench_bitmap bench_bitmap.cpp)
target_link_libraries(bench_bitmap PRIVATE vorrel_toolkit)
target_include_directories(bench_bitmap PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_options(bench_bitmap PRIVATE ${VORREL_WARNINGS})
