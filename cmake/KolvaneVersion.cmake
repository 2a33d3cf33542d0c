# The version this build says it is: in kolvane_version.h (the programs' version resources,
# botinfo --version), the release's file names and the installer. kolvane_describe (in
# KolvaneDescribe.cmake) tells the release from a development build.
# -DKOLVANE_VERSION=TEXT gives the text instead, for a copy of a checkout without its
# history; it must be PROJECT_VERSION or a development build of it.
#
# Sets KOLVANE_VERSION (the text), KOLVANE_VERSION_BUILD (the commits since the release, 0
# for the release itself), KOLVANE_MSI_VERSION (X.Y.Z, or X.Y.Z.N for a development build:
# Windows Installer takes numbers only) and KOLVANE_SOURCE_DATE_EPOCH (SOURCE_DATE_EPOCH,
# or the last commit's time). A new commit or a changed changelog configures the build
# again.
include(${CMAKE_CURRENT_LIST_DIR}/KolvaneDescribe.cmake)

if(DEFINED CACHE{KOLVANE_VERSION})
  set(KOLVANE_VERSION "$CACHE{KOLVANE_VERSION}")
  string(REPLACE "." "[.]" _base "${PROJECT_VERSION}")
  if(NOT KOLVANE_VERSION MATCHES "^${_base}(\\+([0-9]*)[0-9A-Za-z.-]*)?$")
    message(FATAL_ERROR "KOLVANE_VERSION=${KOLVANE_VERSION} is neither ${PROJECT_VERSION} nor a "
                        "development build of it (${PROJECT_VERSION}+...)")
  endif()
  set(KOLVANE_VERSION_BUILD 0)
  if(CMAKE_MATCH_2)
    set(KOLVANE_VERSION_BUILD ${CMAKE_MATCH_2})
  endif()
else()
  kolvane_describe(${PROJECT_SOURCE_DIR} ${PROJECT_VERSION} KOLVANE_VERSION KOLVANE_VERSION_BUILD)
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md)
# Every move of HEAD (a commit, a checkout, a merge) is written to its log.
_kolvane_git(${PROJECT_SOURCE_DIR} _head_log rev-parse --path-format=absolute --git-path logs/HEAD)
if(_head_log AND EXISTS "${_head_log}")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_head_log}")
endif()

# The fourth number of the version resources and of the installer's version is 16 bits.
if(KOLVANE_VERSION_BUILD GREATER 65535)
  set(KOLVANE_VERSION_BUILD 65535)
endif()
if(KOLVANE_VERSION STREQUAL PROJECT_VERSION)
  set(KOLVANE_MSI_VERSION "${PROJECT_VERSION}")
else()
  set(KOLVANE_MSI_VERSION "${PROJECT_VERSION}.${KOLVANE_VERSION_BUILD}")
endif()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(KOLVANE_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  _kolvane_git(${PROJECT_SOURCE_DIR} KOLVANE_SOURCE_DATE_EPOCH log -1 --format=%ct)
  if(NOT KOLVANE_SOURCE_DATE_EPOCH)
    set(KOLVANE_SOURCE_DATE_EPOCH 315532800)  # 1980, the earliest a zip can date a file
  endif()
endif()

message(STATUS "kolvane ${KOLVANE_VERSION}")
# The text alone, for scripts.
file(WRITE ${PROJECT_BINARY_DIR}/kolvane-version.txt "${KOLVANE_VERSION}\n")
configure_file(${CMAKE_CURRENT_LIST_DIR}/kolvane_version.h.in
               ${PROJECT_BINARY_DIR}/generated/version/kolvane_version.h @ONLY)
add_library(kolvane_version INTERFACE)
target_include_directories(kolvane_version INTERFACE ${PROJECT_BINARY_DIR}/generated/version)
