# The libraries of the browser build, under the names the desktop build finds them by:
# header-only ones from this machine's include folder, Bullet and SQLite compiled with
# Emscripten by scripts/build-web into DUSTLINE_WEB_DEPS.
set(DUSTLINE_WEB_DEPS "" CACHE PATH "Folder with include/ and lib/ of the browser libraries")
if(NOT DUSTLINE_WEB_DEPS)
  message(FATAL_ERROR "The browser build is made by scripts/build-web")
endif()
set(web_inc ${DUSTLINE_WEB_DEPS}/include)
set(web_lib ${DUSTLINE_WEB_DEPS}/lib)

add_library(SQLite::SQLite3 STATIC IMPORTED)
set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${web_lib}/libsqlite3.a
  INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${web_inc}/sqlite3 INTERFACE_INCLUDE_DIRECTORIES ${web_inc}/sqlite3)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${web_inc})
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${web_inc})
# Debian's spdlog expects its compiled library; here it and fmt are used as headers only.
add_library(spdlog::spdlog INTERFACE IMPORTED)
target_include_directories(spdlog::spdlog SYSTEM INTERFACE ${web_inc})
target_compile_definitions(spdlog::spdlog INTERFACE SPDLOG_HEADER_ONLY FMT_HEADER_ONLY)
add_library(web_stb INTERFACE)
target_include_directories(web_stb SYSTEM INTERFACE ${web_inc}/stb)

add_library(bullet_system INTERFACE)
target_include_directories(bullet_system SYSTEM INTERFACE ${DUSTLINE_WEB_DEPS}/deps/bullet/src)
target_link_libraries(bullet_system INTERFACE ${web_lib}/libbullet.a)

# Threads for the ad network's worker, and exceptions (the data readers catch them); every
# object of the program must agree on both.
add_compile_options(-pthread -fexceptions)
# clang 14 warns that it will drop the coroutines under std::experimental; this build has no others
add_compile_options(-Wno-deprecated-experimental-coroutine)
add_link_options(-pthread -fexceptions)

# Standard headers that Emscripten's C++ library names otherwise.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/web/compat)

# the model reader, with the image reader it brings, which the renderer's textures use too
add_library(web_tinygltf STATIC ${PROJECT_SOURCE_DIR}/src/web/TinyGltf.cpp)
target_include_directories(web_tinygltf SYSTEM PUBLIC ${web_inc} ${web_inc}/stb)
target_compile_options(web_tinygltf PRIVATE -w)
add_library(TinyGLTF::TinyGLTF ALIAS web_tinygltf)
