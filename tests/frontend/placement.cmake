dustline_tests(frontend_placement_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/VehicleSelectedTest.cpp
  DEPS race frontend)
