# nlohmann/json, header-only, from Debian's nlohmann-json3-dev, as the target
# kolvane_nlohmann_json. Natively through its CMake package. In the cross build through its
# own folder of headers alone, linked into the build tree: adding the host's /usr/include
# would put the host's C library headers before mingw's.
if(TARGET kolvane_nlohmann_json)
  return()
endif()
add_library(kolvane_nlohmann_json INTERFACE)
if(CMAKE_CROSSCOMPILING)
  find_path(KOLVANE_NLOHMANN_JSON_INCLUDE nlohmann/json.hpp PATHS /usr/include
            NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT KOLVANE_NLOHMANN_JSON_INCLUDE)
    message(FATAL_ERROR "nlohmann/json.hpp not found: install nlohmann-json3-dev")
  endif()
  set(_json_dir ${CMAKE_BINARY_DIR}/nlohmann-json)
  file(MAKE_DIRECTORY ${_json_dir})
  file(CREATE_LINK ${KOLVANE_NLOHMANN_JSON_INCLUDE}/nlohmann ${_json_dir}/nlohmann SYMBOLIC)
  target_include_directories(kolvane_nlohmann_json SYSTEM INTERFACE ${_json_dir})
else()
  find_package(nlohmann_json 3.2 REQUIRED)
  target_link_libraries(kolvane_nlohmann_json INTERFACE nlohmann_json::nlohmann_json)
endif()
