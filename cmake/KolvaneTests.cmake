# GoogleTest for both builds: Debian's package natively, its sources for the cross build.
if(CMAKE_CROSSCOMPILING)
  set(KOLVANE_GOOGLETEST_SOURCE_DIR /usr/src/googletest CACHE PATH
      "GoogleTest's source folder, built with the cross compiler (Debian's libgtest-dev puts it here)")
  if(NOT EXISTS ${KOLVANE_GOOGLETEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "no GoogleTest sources in ${KOLVANE_GOOGLETEST_SOURCE_DIR}: install "
            "libgtest-dev or set KOLVANE_GOOGLETEST_SOURCE_DIR")
  endif()
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${KOLVANE_GOOGLETEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# kolvane_test(NAME SOURCES...): a GoogleTest program on the core, run by ctest (through the
# cross-compiling emulator when there is one).
function(kolvane_test name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kolvane_core GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${name} PRIVATE
    KOLVANE_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
endfunction()
