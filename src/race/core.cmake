list(APPEND RACE_SOURCES
  CarHandler.cpp
  FinishLine.cpp
  GamePlay.cpp
  LapCounter.cpp
  PositionLabelController.cpp
  RoadPositionSystem.cpp
  RoadWall.cpp
  ScoreCounting.cpp
  Timer.cpp
  UIHandler.cpp
  Utils.cpp)
