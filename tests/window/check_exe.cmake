# cmake -DPE_FILE=kolvane.exe -DOBJDUMP=x86_64-w64-mingw32-objdump -P check_exe.cmake
# kolvane.exe must be one file that runs on any Windows: it imports only DLLs of Windows
# itself, carries no symbols and stays within 256 KiB.
# For another program: -DALLOWED=<DLLs> -DSUBSYSTEM=3 (console) -DMAX_BYTES=0 (no limit).
include(${CMAKE_CURRENT_LIST_DIR}/../win_support/pe_file.cmake)

if(NOT DEFINED ALLOWED)
  set(ALLOWED KERNEL32.dll USER32.dll GDI32.dll ADVAPI32.dll msvcrt.dll)
endif()
if(NOT DEFINED SUBSYSTEM)
  set(SUBSYSTEM 2)
endif()
if(NOT DEFINED MAX_BYTES)
  set(MAX_BYTES 262144)
endif()
get_filename_component(name ${PE_FILE} NAME)

pe_headers(${PE_FILE})
pe_check_imports(${name} "${headers}" "${ALLOWED}" "^api-ms-win-crt-")
if(NOT headers MATCHES "Subsystem[ \t]+0+${SUBSYSTEM}[ \t]")
  message(SEND_ERROR "${name} is not of subsystem ${SUBSYSTEM} (2 GUI, 3 console)")
endif()
pe_check_stripped(${PE_FILE} ${name})
pe_check_size(${PE_FILE} ${name} ${MAX_BYTES})
