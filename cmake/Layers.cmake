# The game's libraries in their layers, lowest first: a layer's name and its source folder.
# Each library links the one just below it, and so reaches everything beneath; a file may
# include headers of its own layer and of those below, never of one above. The layer check
# (cmake/CheckLayers.cmake, run as a test) reads this same table. The programs (the game's
# executable, the sample-data tool, tests and benchmarks) stand above every layer.
set(SLT_LAYERS
  platform  platform
  resources resources
  base      base
  sim       sim
  device    device
  graphics  graphics
  audio     audio
  scene     scene
  game      core
  windows   windows
  net       net
  frontend  frontend
)

# The simulation draws nothing and the drawing simulates nothing: sim sits below the drawing
# layers and includes none of them (the order sees to that), and each layer named here beside
# sim, though above it and linking it, includes no sim header either. The scene joins the two:
# it draws what it reads of the simulation.
set(SLT_LAYERS_APART_FROM_SIM device graphics)

# The library of the layer below the given one; empty for the lowest.
function(slt_layer_below layer out)
  list(FIND SLT_LAYERS ${layer} index)
  if(index LESS 0)
    message(FATAL_ERROR "${layer} is no layer of cmake/Layers.cmake")
  endif()
  if(index EQUAL 0)
    set(${out} "" PARENT_SCOPE)
  else()
    math(EXPR below "${index} - 2")
    list(GET SLT_LAYERS ${below} name)
    set(${out} slt_${name} PARENT_SCOPE)
  endif()
endfunction()

# One layer's library, slt_<layer>, built from every .cpp file of the calling folder (not of
# its subfolders, which are layers of their own). A folder without code yet gives an interface
# library, so the link lines stay the same as folders fill up.
function(slt_layer_library layer)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER sources EXCLUDE REGEX ".*/SltMain\\.cpp$")
  slt_layer_below(${layer} below)
  if(sources)
    add_library(slt_${layer} STATIC ${sources})
    target_link_libraries(slt_${layer} PUBLIC ${below})
  else()
    add_library(slt_${layer} INTERFACE)
    target_link_libraries(slt_${layer} INTERFACE ${below})
  endif()
endfunction()
