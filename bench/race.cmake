dustline_bench(race_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/RaceFrameBench.cpp DEPS race frontend)
