# What the include roots cannot stop: an include that climbs out of its folder ("../"), and a
# system header outside the layers' folders. cmake -DSOURCE_DIR=src -P check_includes.cmake
# lists each such include and fails when there is any.
#
# Outside src/platform/sdl/, src/platform/win32/ and src/platform/web/, only the C++ standard library's headers
# (<cstdint>, <string_view>: no ".h", no folder) may be included in angle brackets; the tool in
# src/prep/ may also use the code-page guesser.
set(allowed_in_prep "^uchardet(/|\\.h$)")
file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*.h ${SOURCE_DIR}/*.cpp)
set(faults "")
foreach(file IN LISTS files)
  file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    string(REGEX MATCH "[<\"]([^>\"]*)[>\"]" named "${line}")
    set(name "${CMAKE_MATCH_1}")
    if(name MATCHES "(^|/)\\.\\.(/|$)" OR name MATCHES "^/")
      list(APPEND faults "${file}: ${line} (climbs out of the include roots)")
    elseif(line MATCHES "<" AND NOT file MATCHES "^platform/(sdl|win32|web)/"
           AND name MATCHES "[./]"
           AND NOT (file MATCHES "^prep/" AND name MATCHES "${allowed_in_prep}"))
      list(APPEND faults "${file}: ${line} (a system header outside the layers)")
    endif()
  endforeach()
endforeach()
if(faults)
  list(JOIN faults "\n" faults)
  message(FATAL_ERROR "Includes that point the wrong way:\n${faults}")
endif()
