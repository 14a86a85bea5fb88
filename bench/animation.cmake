# Idle cost of the start panel: the game's CPU use while only the start
# animation runs.
add_executable(bench_animation ${CMAKE_CURRENT_LIST_DIR}/bench_animation.cpp)
target_compile_options(bench_animation PRIVATE ${VORREL_WARNINGS})
target_include_directories(bench_animation PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
