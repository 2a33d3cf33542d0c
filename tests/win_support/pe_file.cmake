# What the checkers of our Windows files (check_exe.cmake, check_dll.cmake) share: reading a
# file's headers with objdump and checking its imports, its symbols and its size.

# Sets headers in the caller to what `objdump -p file` prints.
function(pe_headers file)
  execute_process(COMMAND ${OBJDUMP} -p ${file} OUTPUT_VARIABLE out RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "${OBJDUMP} -p ${file} failed")
  endif()
  set(headers "${out}" PARENT_SCOPE)
endfunction()

# Every DLL the file imports is one of the list `allowed` (in any case) or, when given,
# matches the regular expression `also`.
function(pe_check_imports name headers allowed also)
  string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${headers}")
  if(NOT lines)
    message(FATAL_ERROR "no imports found in ${name}")
  endif()
  foreach(line IN LISTS lines)
    string(REPLACE "DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    string(TOLOWER "${dll}" lower)
    set(ok FALSE)
    foreach(a IN LISTS allowed)
      string(TOLOWER "${a}" al)
      if(lower STREQUAL al OR (also AND lower MATCHES "${also}"))
        set(ok TRUE)
      endif()
    endforeach()
    if(NOT ok)
      message(SEND_ERROR "${name} imports ${dll}, which is not part of Windows")
    endif()
    message(STATUS "imports ${dll}")
  endforeach()
endfunction()

# The file carries no symbols.
function(pe_check_stripped file name)
  execute_process(COMMAND ${OBJDUMP} -t ${file} OUTPUT_VARIABLE symbols)
  if(NOT symbols MATCHES "no symbols")
    message(SEND_ERROR "${name} is not stripped")
  endif()
endfunction()

# Says the file's size, and fails when it is more than limit bytes (0: no limit).
function(pe_check_size file name limit)
  file(SIZE ${file} size)
  math(EXPR kib "(${size} + 1023) / 1024")
  message(STATUS "${name}: ${size} bytes (${kib} KiB)")
  if(limit GREATER 0 AND size GREATER limit)
    message(SEND_ERROR "${name} is ${size} bytes, more than ${limit}")
  endif()
endfunction()
