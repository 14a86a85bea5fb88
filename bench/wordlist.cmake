add_executable(bench_wordlist ${CMAKE_CURRENT_LIST_DIR}/bench_wordlist.cpp)
target_link_libraries(bench_wordlist PRIVATE vorrel_game)
target_compile_options(bench_wordlist PRIVATE ${VORREL_WARNINGS})
