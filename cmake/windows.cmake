# What the Windows build adds: a kestrova.exe that needs nothing beside it, and the tests run
# under Wine on the build machine.

# The C and C++ runtimes (libstdc++, libgcc, winpthread) linked in: the exe imports only
# Windows' own DLLs.
add_link_options(-static)
# The static runtime brings its debugging sections; a release exe goes without them.
add_link_options($<$<CONFIG:Release>:-s>)

# Wine runs the cross-compiled test programs, in a prefix of this build folder's own; it is
# made on first use.
include(${CMAKE_CURRENT_LIST_DIR}/windows_resources.cmake)

find_program(KESTROVA_WINE wine REQUIRED)
set(KESTROVA_WINEPREFIX ${PROJECT_BINARY_DIR}/wineprefix)
set(KESTROVA_WINE_ENVIRONMENT WINEPREFIX=${KESTROVA_WINEPREFIX} WINEDEBUG=-all)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_COMMAND} -E env --unset=DISPLAY
    ${KESTROVA_WINE_ENVIRONMENT} ${KESTROVA_WINE})
