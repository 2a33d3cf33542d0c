# cmake -DPE_FILE=prog.exe -DOBJDUMP=x86_64-w64-mingw32-objdump -P check_win7_imports.cmake
# The program must start on Windows 7: it imports no function that Windows 7 lacks, or the
# loader refuses it before it runs. What it uses of later Windows (GetDpiForWindow and the
# rest of per-monitor DPI) it looks up at run time. Wine exports all of them, so a start
# under Wine cannot tell; this reads the import table instead.
#
# Refused: every function of per-monitor DPI (Windows 8.1 and 10: the names with "Dpi",
# such as GetDpiForWindow, AdjustWindowRectExForDpi, SystemParametersInfoForDpi,
# GetDpiForMonitor, SetThreadDpiAwarenessContext, and the ...PerMonitorDPI point
# conversions; Vista's SetProcessDPIAware is fine), and the functions of Windows 8 and later
# that a C++ runtime can come to import.
cmake_minimum_required(VERSION 3.25)

set(later_than_windows_7
  GetSystemTimePreciseAsFileTime CreateFile2 GetCurrentThreadStackLimits WaitOnAddress
  WakeByAddressSingle WakeByAddressAll SetThreadDescription GetThreadDescription
  InitializeSynchronizationBarrier EnterSynchronizationBarrier DeleteSynchronizationBarrier
  GetOverlappedResultEx)

execute_process(COMMAND ${OBJDUMP} -p ${PE_FILE} OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} -p ${PE_FILE} failed")
endif()
string(REPLACE "\r" "" headers "${headers}")
string(REPLACE "\n" ";" lines "${headers}")
set(dll "")
set(count 0)
set(faults "")
foreach(line IN LISTS lines)
  if(line MATCHES "DLL Name: (.+)$")
    string(STRIP "${CMAKE_MATCH_1}" dll)
  elseif(dll AND line MATCHES "^\t[0-9a-fA-F]+\t +[0-9]+  ([A-Za-z_][A-Za-z0-9_@?]*)$")
    set(name "${CMAKE_MATCH_1}")
    math(EXPR count "${count} + 1")
    if(name MATCHES "Dpi|PerMonitorDPI" OR name IN_LIST later_than_windows_7)
      string(APPEND faults "  ${dll}: ${name}\n")
    endif()
  elseif(line STREQUAL "")
    set(dll "")
  endif()
endforeach()
if(count EQUAL 0)
  message(FATAL_ERROR "no imported functions found in ${PE_FILE}")
endif()
if(faults)
  message(FATAL_ERROR "${PE_FILE} imports what Windows 7 does not have (look it up at run time):\n${faults}")
endif()
message(STATUS "${count} imported functions, all of them in Windows 7")
