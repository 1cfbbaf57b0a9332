dustline_tests(frontend_menu_tests
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/MenuTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/VehiclesSelectionTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/PaintShopTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/TutorialSceneTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SettingsTest.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/SceneryTest.cpp
  DEPS frontend)
