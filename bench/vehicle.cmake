dustline_bench(vehicle_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/VehicleBench.cpp DEPS vehicle)
target_compile_definitions(vehicle_bench PRIVATE DUSTLINE_ASSETS_DIR="${PROJECT_SOURCE_DIR}/assets")
