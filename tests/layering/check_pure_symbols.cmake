# cmake -DNM=<nm> -DARCHIVES=<a,b,...> -P check_pure_symbols.cmake
#
# Fails, naming the archive and the symbol, when a library that must link
# without threads or files calls into either: the C library's file and
# thread calls, std::thread and the file streams.
cmake_minimum_required(VERSION 3.25)
set(forbidden
  "^pthread_" "^(open|open64|openat|openat64|creat|read|pread|pread64|write|pwrite|pwrite64|close|lseek|lseek64)$"
  "^(fstat|fstat64|stat|stat64|lstat|lstat64|fstatat|fstatat64|statx|__xstat|__fxstat|__lxstat)$"
  "^(readlink|readlinkat|rename|renameat|renameat2|unlink|unlinkat|mkdir|mkdirat|rmdir|linkat|link|symlink)$"
  "^(flock|fcntl|fcntl64|fsync|fdatasync|ftruncate|ftruncate64|dup|dup2|pipe|mkstemp|mkdtemp|getpwuid_r)$"
  "^(fopen|fopen64|fdopen|freopen|fread|fwrite|fclose|opendir|readdir|readdir64)$"
  "^_ZNSt6thread" "^_ZNSt13basic_filebuf" "^_ZNSt14basic_ifstream" "^_ZNSt14basic_ofstream" "^_ZNSt13basic_fstream"
  "^_ZNSt10filesystem" "^_ZNSt12__basic_future" "^_ZSt15__once_callable"
  # MinGW's C library and the Windows calls, imported as __imp_NAME
  "^(__imp_)?_(w?open|read|write|close|lseek|lseeki64|commit|chsize|chsize_s|locking|pipe|dup|dup2)$"
  "^(__imp_)?_(w?stat|w?stat64|w?stat64i32|fstat|fstat64|fstat64i32|w?mkdir|w?rmdir|w?unlink|w?rename|w?fopen|fdopen|wfreopen|w?mktemp|w?mktemp_s)$"
  "^(__imp_)?(CreateFile[AW2]|ReadFile|WriteFile|CloseHandle|MoveFileExW|MoveFileExA|ReplaceFile[AW]|DeleteFile[AW])$"
  "^(__imp_)?(CreateDirectory[AW]|FindFirstFile[AW]|FindFirstFileEx[AW]|FlushFileBuffers|LockFileEx|LockFile|CreatePipe)$"
  "^(__imp_)?(GetFinalPathNameByHandle[AW]|CreateThread|_beginthreadex|_beginthread)$")
string(REPLACE "," ";" archives "${ARCHIVES}")
set(faults 0)
foreach(archive ${archives})
  execute_process(COMMAND ${NM} -u -P ${archive} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${archive}")
  endif()
  string(REPLACE "\n" ";" lines "${out}")
  set(seen)
  foreach(line ${lines})
    if(NOT line MATCHES "^([^ ]+) U")
      continue()
    endif()
    string(REGEX REPLACE "@.*" "" symbol "${CMAKE_MATCH_1}")
    if(symbol IN_LIST seen)
      continue()
    endif()
    foreach(pattern ${forbidden})
      if(symbol MATCHES "${pattern}")
        get_filename_component(name ${archive} NAME)
        message("${name}: calls ${symbol}")
        list(APPEND seen ${symbol})
        math(EXPR faults "${faults} + 1")
        break()
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} call(s) into threads or files from a library that must do without them")
endif()
message(STATUS "without threads or files: ${archives}")
