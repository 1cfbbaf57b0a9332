list(APPEND FRONTEND_SOURCES
  Menu.cpp
  VehiclesSelection.cpp
  VehiclesSelectionPaint.cpp
  TutorialScene.cpp
  EnterUserName.cpp
  OptimizeGame.cpp
  FullScreenOption.cpp
  CameraRotateTarget.cpp
  rotate.cpp)
