dustline_bench(engine_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/FrameLoopBench.cpp DEPS engine)
