dustline_tests(race_core_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/FullRaceTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/GamePlayTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/LapBoardTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/RankingTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ScoreCountingTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TimingTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TrackProgressTest.cpp
  DEPS race frontend)
