list(APPEND RACE_SOURCES
  BrakeRelay.cpp
  ChaseSounds.cpp
  NosBoost.cpp
  NosPickup.cpp
  RespawnCheckPoints.cpp
  WrongWay.cpp)
