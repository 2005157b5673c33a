# Fails when an include points up a layer: foundation -> db -> report -> domain -> ui.
# Run by CTest as: cmake -DROOT=<source dir> -DWIDGETS_DIR=<QtWidgets headers> -P this file.
if(NOT ROOT OR NOT WIDGETS_DIR)
  message(FATAL_ERROR "ROOT and WIDGETS_DIR must be given")
endif()

# Folder, then the layers its files may not include.
set(rules
  "src/foundation|db report domain ui app"
  "src/db|report domain ui app"
  "src/report|domain ui app"
  "src/domain|ui app"
  "src/ui|app"
  "tools|ui app")
# Folders whose files may not include a Qt Widgets header.
set(no_widgets src/foundation src/db src/report src/domain tools)

set(violations "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  string(REPLACE " " ";" forbidden "${forbidden}")
  file(GLOB_RECURSE files ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  list(FIND no_widgets ${folder} widgets_banned)
  foreach(f ${files})
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH rel ${ROOT} ${f})
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" target "${line}")
      foreach(layer ${forbidden})
        if(target MATCHES "^${layer}/")
          list(APPEND violations "${rel}: includes ${target}, which is above its layer")
        endif()
      endforeach()
      if(widgets_banned GREATER -1)
        if(target MATCHES "^QtWidgets/" OR EXISTS "${WIDGETS_DIR}/${target}")
          list(APPEND violations "${rel}: includes the Qt Widgets header ${target}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

# The window subsystems (ui/<subsystem>) reach each other only through the kit and the
# shell: a file includes its own folder's headers, ui/kit's and ui/shell's; the kit
# includes only its own.
file(GLOB ui_folders LIST_DIRECTORIES true ${ROOT}/src/ui/*)
foreach(dir ${ui_folders})
  if(NOT IS_DIRECTORY ${dir})
    continue()
  endif()
  get_filename_component(subsystem ${dir} NAME)
  if(subsystem STREQUAL "shell")
    continue()
  endif()
  file(GLOB_RECURSE files ${dir}/*.h ${dir}/*.cpp)
  foreach(f ${files})
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"ui/")
    file(RELATIVE_PATH rel ${ROOT} ${f})
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"ui/([^/\"]+)/.*" "\\1" target "${line}")
      if(NOT target STREQUAL subsystem AND NOT target STREQUAL "kit" AND
         NOT (target STREQUAL "shell" AND NOT subsystem STREQUAL "kit"))
        list(APPEND violations "${rel}: includes ui/${target}, another window subsystem")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Includes that break the layers:\n${text}")
endif()
message(STATUS "Every include points down a layer")
