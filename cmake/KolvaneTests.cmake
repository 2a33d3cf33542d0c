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

# kolvane_beside_the_programs(TARGET...): built at the top of the build folder, next to
# kolvane.exe and kolvane-shell.dll, which these programs start, load or copy from there.
function(kolvane_beside_the_programs)
  set_target_properties(${ARGN} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()

# kolvane_test_at_dpis(NAME PROGRAM DPI...): for each DPI a test NAME_at_<DPI>_dpi, the
# program PROGRAM run with --dpi <DPI> (it sets Wine's DPI and starts itself again at it).
function(kolvane_test_at_dpis name program)
  foreach(dpi IN LISTS ARGN)
    add_test(NAME ${name}_at_${dpi}_dpi
      COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:${program}> --dpi ${dpi})
    set_tests_properties(${name}_at_${dpi}_dpi PROPERTIES TIMEOUT 120)
  endforeach()
endfunction()

# kolvane_pe_check(NAME TARGET CHECK [-DVAR=VALUE...]): a test that reads the Windows file
# TARGET builds with objdump, by the script tests/CHECK (check_exe, check_dll,
# check_win7_imports), given the file as PE_FILE and the other settings after it.
function(kolvane_pe_check name target check)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DPE_FILE=$<TARGET_FILE:${target}> -DOBJDUMP=${CMAKE_OBJDUMP}
            ${ARGN} -P ${PROJECT_SOURCE_DIR}/tests/${check})
  set_tests_properties(${name} PROPERTIES TIMEOUT 60)
endfunction()

# kolvane_layout_check(NAME ROOT [PASS_REGEX]): tests/layout/check_layout.cmake on the tree
# at ROOT; with PASS_REGEX the test passes when the check reports that (a bad tree's proof).
function(kolvane_layout_check name root)
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DROOT=${root}
            -P ${PROJECT_SOURCE_DIR}/tests/layout/check_layout.cmake)
  if(ARGC GREATER 2)
    set_tests_properties(${name} PROPERTIES PASS_REGULAR_EXPRESSION "${ARGV2}")
  endif()
endfunction()
