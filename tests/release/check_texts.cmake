# cmake -DROOT=<checkout> -DVERSION=<project version> -P check_texts.cmake
# The version lives in CMakeLists.txt alone; the texts that name it must follow it: the
# README names the zip and the installer of this version, and the changelog has an entry
# for it.
file(READ ${ROOT}/README.md readme)
foreach(package kolvane-${VERSION}-win64.zip kolvane-${VERSION}-win64.msi)
  string(FIND "${readme}" "${package}" at)
  if(at LESS 0)
    message(SEND_ERROR "README.md does not name ${package}")
  endif()
endforeach()
file(READ ${ROOT}/CHANGELOG.md changelog)
string(FIND "${changelog}" "\n## [${VERSION}] - " at)
if(at LESS 0)
  message(SEND_ERROR "CHANGELOG.md has no entry \"## [${VERSION}] - DATE\"")
endif()
file(READ ${ROOT}/LICENSE license)
if(NOT license MATCHES "^MIT License\n\nCopyright \\(c\\) [0-9]+ the kolvane authors\n")
  message(SEND_ERROR "LICENSE is not the MIT licence of the kolvane authors")
endif()
