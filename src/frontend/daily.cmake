list(APPEND FRONTEND_SOURCES DailyRewards.cpp DailyRewardsInterface.cpp DailyRewardUI.cpp)
