# cmake -DPE_FILE=kolvane-shell.dll -DOBJDUMP=x86_64-w64-mingw32-objdump -P check_dll.cmake
# The shell extension runs inside Explorer: one file that imports only DLLs of Windows
# itself, exports exactly what COM and regsvr32 call, carries no symbols and stays small.
include(${CMAKE_CURRENT_LIST_DIR}/../win_support/pe_file.cmake)

set(allowed KERNEL32.dll USER32.dll GDI32.dll ADVAPI32.dll msvcrt.dll)
set(exports DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer)
set(limit 196608)  # 192 KiB

pe_headers(${PE_FILE})
pe_check_imports(kolvane-shell.dll "${headers}" "${allowed}" "")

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

pe_check_stripped(${PE_FILE} kolvane-shell.dll)
pe_check_size(${PE_FILE} kolvane-shell.dll ${limit})
