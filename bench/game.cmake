dustline_bench(game_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/WholeRaceBench.cpp DEPS app_core)
target_compile_definitions(game_bench PRIVATE DUSTLINE_ASSETS="${PROJECT_SOURCE_DIR}/assets")
