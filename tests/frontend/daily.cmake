dustline_tests(frontend_daily_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/DailyRewardsTest.cpp
  DEPS frontend)
