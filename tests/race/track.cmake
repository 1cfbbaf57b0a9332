dustline_tests(race_track_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/BrakeRelayTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ChaseSoundsTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/NosBoostTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/NosPickupTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/RespawnCheckPointsTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/WrongWayTest.cpp
  DEPS race)
