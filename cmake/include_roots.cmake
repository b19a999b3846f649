# Each library sees only the folders it links. Its include root, in the build tree, holds links
# to its own folders (or files) under src/ and nothing else, so that `#include "playback/..."`
# in a library that does not link playback finds no such file and fails to compile.

# Gives `target` (with `scope`, PUBLIC or INTERFACE) a root that holds the given paths of src/,
# each under its own name: kestrova_include_root(kestrova_subtitles PUBLIC subtitles).
function(kestrova_include_root target scope)
  set(root ${PROJECT_BINARY_DIR}/include_roots/${target})
  foreach(path IN LISTS ARGN)
    get_filename_component(parent ${root}/${path} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${path} ${root}/${path} SYMBOLIC)
  endforeach()
  target_include_directories(${target} ${scope} ${root})
endfunction()

# Compiles each header of `folder` (under src/) on its own with only what `target` links, so that
# a header that only a higher layer includes cannot point the wrong way either, and every header
# stands on its own.
function(kestrova_check_headers target folder)
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/src
       ${PROJECT_SOURCE_DIR}/src/${folder}/*.h)
  set(sources "")
  foreach(header IN LISTS headers)
    string(MAKE_C_IDENTIFIER ${header} name)
    set(source ${PROJECT_BINARY_DIR}/header_checks/${name}.cpp)
    file(CONFIGURE OUTPUT ${source} CONTENT "#include \"${header}\"\n")
    list(APPEND sources ${source})
  endforeach()
  add_library(${target}_headers OBJECT ${sources})
  target_link_libraries(${target}_headers PRIVATE ${target} kestrova_warnings)
endfunction()
