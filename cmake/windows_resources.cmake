# The icon, version and manifest of a Windows program, as resources linked into its exe.

# The icon at the sizes Windows asks for (window, taskbar, Explorer), made from the project's
# one drawing; the largest is kept as PNG, as Explorer expects at 256 pixels.
find_program(KESTROVA_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(KESTROVA_ICOTOOL icotool REQUIRED)
set(KESTROVA_ICON ${PROJECT_BINARY_DIR}/generated/kestrova.ico)
set(icon_svg ${PROJECT_SOURCE_DIR}/data/kestrova.svg)
set(icon_pngs "")
set(icon_commands "")
foreach(size 16 32 48 256)
  set(png ${PROJECT_BINARY_DIR}/generated/kestrova-${size}.png)
  list(APPEND icon_pngs ${png})
  list(APPEND icon_commands COMMAND ${KESTROVA_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${icon_svg})
endforeach()
list(GET icon_pngs 3 icon_png_256)
list(REMOVE_AT icon_pngs 3)
add_custom_command(OUTPUT ${KESTROVA_ICON} ${icon_commands}
                   COMMAND ${KESTROVA_ICOTOOL} -c -o ${KESTROVA_ICON} ${icon_pngs} -r ${icon_png_256}
                   DEPENDS ${icon_svg} VERBATIM)
add_custom_target(kestrova_icon DEPENDS ${KESTROVA_ICON})

enable_language(RC)

# Adds the resources to `target`, the program `name`.exe, described as `description`.
function(kestrova_windows_resources target name description)
  set(KESTROVA_RESOURCE_NAME ${name})
  set(KESTROVA_RESOURCE_DESCRIPTION ${description})
  set(KESTROVA_ICON_FILE ${KESTROVA_ICON})
  set(KESTROVA_MANIFEST_FILE ${PROJECT_BINARY_DIR}/generated/${name}.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/kestrova.manifest ${KESTROVA_MANIFEST_FILE} @ONLY)
  set(script ${PROJECT_BINARY_DIR}/generated/${name}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/kestrova.rc.in ${script} @ONLY)
  set_source_files_properties(${script} TARGET_DIRECTORY ${target} PROPERTIES
    OBJECT_DEPENDS "${KESTROVA_ICON};${KESTROVA_MANIFEST_FILE}"
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src/platform/win32)
  target_sources(${target} PRIVATE ${script})
  add_dependencies(${target} kestrova_icon)
endfunction()
