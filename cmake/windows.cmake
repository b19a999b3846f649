# What the Windows build adds: kestrova.exe and kestrova-prep.exe that need nothing beside them,
# with their resources, and the tests run under Wine on the build machine.

# The C and C++ runtimes (libstdc++, libgcc, winpthread) linked in: the exes import only
# Windows' own DLLs.
add_link_options(-static)
# The static runtime brings its debugging sections; a release exe goes without them.
add_link_options($<$<CONFIG:Release>:-s>)

include(${CMAKE_CURRENT_LIST_DIR}/windows_resources.cmake)

# uchardet for MinGW.
include(${CMAKE_CURRENT_LIST_DIR}/built_uchardet.cmake)

# Wine runs the cross-compiled test programs, in a prefix of this build folder's own; it is
# made on first use.
find_program(KESTROVA_WINE wine REQUIRED)
set(KESTROVA_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
# An English Windows (en-US, ANSI code page 1252) whose Unix side takes file names in UTF-8.
set(KESTROVA_WINE_ENVIRONMENT WINEPREFIX=${KESTROVA_WINEPREFIX} WINEDEBUG=-all LC_ALL=C.UTF-8)
# Through a script that runs again a Wine process that ended without running the program (any
# python3: the harness picks the one with python3-xlib for itself).
find_program(KESTROVA_EMULATOR_PYTHON python3 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env --unset=DISPLAY
    ${KESTROVA_WINE_ENVIRONMENT} ${KESTROVA_EMULATOR_PYTHON} -B
    ${PROJECT_SOURCE_DIR}/tests/win32/run_under_wine.py)
