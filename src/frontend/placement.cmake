list(APPEND FRONTEND_SOURCES VehicleSelected.cpp)
