# What the browser build adds: kestrova.html, the reader and kestrova-prep as WebAssembly in one
# page that needs nothing beside it (src/platform/web/).

include(${CMAKE_CURRENT_LIST_DIR}/built_uchardet.cmake)
