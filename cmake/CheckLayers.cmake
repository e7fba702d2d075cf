# The layer check: fails when a file includes a header of a layer above its own, when a drawing
# layer kept apart from the simulation includes a sim header, when game code outside the platform
# layer includes SDL or operating-system headers, or when code other than the programs includes a
# platform backend. Run as: cmake -DSOURCE_DIR=<root> -P CheckLayers.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Layers.cmake)

# The layer index of a path below the root: the longest folder of the table that holds it;
# 1000 for the programs (everything else: the executable's main, tools, tests, benchmarks).
function(layer_of path out)
  set(best -1)
  set(bestLength 0)
  list(LENGTH SLT_LAYERS count)
  math(EXPR last "${count} - 1")
  foreach(i RANGE 1 ${last} 2)
    list(GET SLT_LAYERS ${i} folder)
    string(LENGTH "${folder}/" length)
    string(SUBSTRING "${path}" 0 ${length} head)
    if(head STREQUAL "${folder}/" AND length GREATER bestLength)
      math(EXPR best "(${i} - 1) / 2")
      set(bestLength ${length})
    endif()
  endforeach()
  if(path STREQUAL "core/SltMain.cpp" OR best LESS 0)
    set(best 1000)
  endif()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

function(layer_name index out)
  if(index EQUAL 1000)
    set(${out} "programs" PARENT_SCOPE)
  else()
    math(EXPR at "${index} * 2")
    list(GET SLT_LAYERS ${at} name)
    set(${out} ${name} PARENT_SCOPE)
  endif()
endfunction()

set(kSystemHeaders "^(SDL[^ ]*|unistd\\.h|fcntl\\.h|dirent\\.h|dlfcn\\.h|pthread\\.h|signal\\.h|termios\\.h|poll\\.h|netdb\\.h|sys/.*|arpa/.*|netinet/.*)$")

file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR}
  ${SOURCE_DIR}/platform/*.cpp ${SOURCE_DIR}/platform/*.h
  ${SOURCE_DIR}/resources/*.cpp ${SOURCE_DIR}/resources/*.h
  ${SOURCE_DIR}/core/*.cpp ${SOURCE_DIR}/core/*.h
  ${SOURCE_DIR}/graphics/*.cpp ${SOURCE_DIR}/graphics/*.h
  ${SOURCE_DIR}/sim/*.cpp ${SOURCE_DIR}/sim/*.h
  ${SOURCE_DIR}/audio/*.cpp ${SOURCE_DIR}/audio/*.h
  ${SOURCE_DIR}/windows/*.cpp ${SOURCE_DIR}/windows/*.h
  ${SOURCE_DIR}/net/*.cpp ${SOURCE_DIR}/net/*.h
  ${SOURCE_DIR}/frontend/*.cpp ${SOURCE_DIR}/frontend/*.h
  ${SOURCE_DIR}/tools/*.cpp ${SOURCE_DIR}/tools/*.h
  ${SOURCE_DIR}/tests/*.cpp ${SOURCE_DIR}/tests/*.h
  ${SOURCE_DIR}/bench/*.cpp ${SOURCE_DIR}/bench/*.h)

set(failures 0)
foreach(file IN LISTS files)
  layer_of(${file} own)
  layer_name(${own} ownName)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" header "${line}")
    if(line MATCHES "include[ \t]*\"")
      layer_of(${header} theirs)
      # A header of no layer folder (tests/, tools/) belongs to the programs.
      if(theirs GREATER own)
        layer_name(${theirs} theirName)
        message(SEND_ERROR "${file} (${ownName}) includes ${header} (${theirName}), a layer above its own")
        math(EXPR failures "${failures} + 1")
      endif()
      layer_name(${theirs} theirName)
      list(FIND SLT_LAYERS_APART_FROM_SIM "${ownName}" apart)
      if(theirName STREQUAL "sim" AND apart GREATER -1)
        message(SEND_ERROR "${file} (${ownName}) includes ${header}: the ${ownName} layer is kept apart from the simulation")
        math(EXPR failures "${failures} + 1")
      endif()
      if(header MATCHES "^platform/(sdl|headless)/" AND NOT own EQUAL 1000 AND NOT file MATCHES "^platform/(sdl|headless)/")
        message(SEND_ERROR "${file} (${ownName}) includes the platform backend ${header}; only the programs pick backends")
        math(EXPR failures "${failures} + 1")
      endif()
    elseif(header MATCHES "${kSystemHeaders}" AND NOT file MATCHES "^platform/" AND NOT own EQUAL 1000)
      message(SEND_ERROR "${file} includes <${header}>; only platform/ talks to SDL and the operating system")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()

# Nor may a layer's own build link a library above it (or, for the simulation, one kept apart
# from it): slt_layer_library links the layer just below, and that is all a layer needs.
list(LENGTH SLT_LAYERS count)
math(EXPR last "${count} - 1")
foreach(i RANGE 1 ${last} 2)
  list(GET SLT_LAYERS ${i} folder)
  math(EXPR at "${i} - 1")
  list(GET SLT_LAYERS ${at} ownName)
  if(NOT EXISTS ${SOURCE_DIR}/${folder}/CMakeLists.txt)
    continue()
  endif()
  file(READ ${SOURCE_DIR}/${folder}/CMakeLists.txt lists)
  string(REGEX REPLACE "#[^\n]*" "" lists "${lists}")
  foreach(j RANGE 0 ${last} 2)
    list(GET SLT_LAYERS ${j} theirName)
    list(FIND SLT_LAYERS_APART_FROM_SIM "${theirName}" apart)
    if(j GREATER at OR (ownName STREQUAL "sim" AND apart GREATER -1))
      if(lists MATCHES "slt_${theirName}([^a-z_]|$)")
        message(SEND_ERROR "${folder}/CMakeLists.txt (${ownName}) links slt_${theirName}, a layer above its own or kept apart from it")
        math(EXPR failures "${failures} + 1")
      endif()
    endif()
  endforeach()
endforeach()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) or link(s) break the layers of cmake/Layers.cmake")
endif()
list(LENGTH files checked)
message(STATUS "Layers hold: ${checked} files checked")
