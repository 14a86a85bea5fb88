find_package(X11 REQUIRED)
add_executable(bench_startup ${CMAKE_CURRENT_LIST_DIR}/bench_startup.cpp)
target_link_libraries(bench_startup PRIVATE X11::X11)
target_include_directories(bench_startup PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
target_compile_options(bench_startup PRIVATE ${VORREL_WARNINGS})

# The yardstick: a minimal Qt Widgets program, one label in a window of the game's size.
add_executable(bench_minimal_window ${CMAKE_CURRENT_LIST_DIR}/minimal_window.cpp)
target_link_libraries(bench_minimal_window PRIVATE Qt6::Widgets)
