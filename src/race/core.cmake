list(APPEND RACE_SOURCES Utils.cpp)
