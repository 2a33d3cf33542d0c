# Fails when a source includes what its folder may not:
#   - a portable source, a Win32 header or a header of the Windows program;
#   - the shell extension, a header of the viewer's window (it draws with the Win32
#     toolkit, src/win32, as the window does, and links no part of the viewer);
#   - anything but the reader, its tests and its fuzzer, one of the reader's private
#     headers (its buffers, line scanner and passes): the others read through bot_reader.h.
#   cmake -DROOT=<source tree> -P check_layout.cmake
# Which folders are portable, and which are Windows': cmake/PortableFolders.cmake, which
# the build takes the core from too. The Windows folders may include anything else.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/PortableFolders.cmake)
set(portable ${KOLVANE_PORTABLE_FOLDERS})
set(windows_folders "")
foreach(folder IN LISTS KOLVANE_WINDOWS_FOLDERS)
  string(REGEX REPLACE "^src/" "" included_as "${folder}")
  list(APPEND windows_folders ${included_as})
endforeach()
set(reader_private [[bot/(bot_file|line_scan|read_pass|fast_pass|piece_pass)\.h]])
set(reader_own src/bot tests/bot fuzz)
# The Win32 API's own headers, not only <windows.h>: any of them pulls the platform in.
set(win32_header [[(windows|windowsx|winuser|wingdi|winreg|winbase|winnt|winerror|shellapi|shlobj|shlwapi|shobjidl|objbase|ole2|commctrl|dwmapi|shellscalingapi)\.h]])

if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_layout.cmake")
endif()

# Appends to `out` each include line of the sources in `folders` that matches `pattern`
# (as it stands, or in small letters when `lower` is set).
function(find_includes out pattern lower)
  set(found "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
      file(STRINGS "${source}" includes REGEX "^[ \t]*#[ \t]*include")
      foreach(line IN LISTS includes)
        set(text "${line}")
        if(lower)
          string(TOLOWER "${line}" text)
        endif()
        if(text MATCHES "${pattern}")
          file(RELATIVE_PATH where "${ROOT}" "${source}")
          string(STRIP "${line}" line)
          string(APPEND found "  ${where}: ${line}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
  set(${out} "${${out}}${found}" PARENT_SCOPE)
endfunction()

list(JOIN windows_folders "|" windows_pattern)
set(portable_faults "")
find_includes(portable_faults "[<\"]${win32_header}[>\"]" ON ${portable})
find_includes(portable_faults "\"(${windows_pattern})/" OFF ${portable})
set(shellext_faults "")
find_includes(shellext_faults "\"window/" OFF src/shellext)
file(GLOB folders LIST_DIRECTORIES true RELATIVE "${ROOT}" "${ROOT}/src/*" "${ROOT}/tests/*"
     "${ROOT}/tools/*" "${ROOT}/bench" "${ROOT}/web")
list(REMOVE_ITEM folders ${reader_own} tests/layout)
set(reader_faults "")
find_includes(reader_faults "\"${reader_private}\"" OFF ${folders})

set(report "")
if(portable_faults)
  string(APPEND report "portable sources include the Windows program or the Win32 API:\n"
         "${portable_faults}")
endif()
if(shellext_faults)
  string(APPEND report "the shell extension includes the viewer's window:\n${shellext_faults}")
endif()
if(reader_faults)
  string(APPEND report "the reader's private headers are included elsewhere:\n${reader_faults}")
endif()
if(report)
  message(FATAL_ERROR "${report}")
endif()
