# cmake -DDLL=kolvane-shell.dll -DOBJDUMP=x86_64-w64-mingw32-objdump -P check_dll.cmake
# The shell extension runs inside Explorer: one file that imports only DLLs of Windows
# itself, exports exactly what COM and regsvr32 call, carries no symbols and stays small.
set(allowed KERNEL32.dll USER32.dll GDI32.dll ADVAPI32.dll msvcrt.dll)
set(exports DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer)
set(limit 196608)  # 192 KiB

execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -p ${DLL} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${headers}")
if(NOT lines)
  message(FATAL_ERROR "no imports found in ${DLL}")
endif()
foreach(line IN LISTS lines)
  string(REPLACE "DLL Name: " "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" lower)
  set(ok FALSE)
  foreach(a IN LISTS allowed)
    string(TOLOWER "${a}" al)
    if(lower STREQUAL al)
      set(ok TRUE)
    endif()
  endforeach()
  if(NOT ok)
    message(SEND_ERROR "kolvane-shell.dll imports ${dll}, which is not part of Windows")
  endif()
  message(STATUS "imports ${dll}")
endforeach()

# The export table's names, in order. Square brackets would split CMake's lists oddly, so
# they go first.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]+\\[[ 0-9]+\\] [^\n]+\n)+)"
       table "${headers}")
string(REGEX REPLACE "[][]" "|" table "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "\\| [A-Za-z_0-9]+" names "${table}")
list(TRANSFORM names REPLACE "^\\| " "")
if(NOT names STREQUAL exports)
  message(SEND_ERROR "kolvane-shell.dll exports '${names}', not '${exports}'")
endif()

execute_process(COMMAND ${OBJDUMP} -t ${DLL} OUTPUT_VARIABLE symbols)
if(NOT symbols MATCHES "no symbols")
  message(SEND_ERROR "kolvane-shell.dll is not stripped")
endif()

file(SIZE ${DLL} size)
math(EXPR kib "(${size} + 1023) / 1024")
message(STATUS "kolvane-shell.dll: ${size} bytes (${kib} KiB)")
if(size GREATER limit)
  message(SEND_ERROR "kolvane-shell.dll is ${size} bytes, more than ${limit}")
endif()
