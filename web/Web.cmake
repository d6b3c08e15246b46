# The browser build: the same game compiled by emscripten against the libraries that
# tools/web-deps.sh built from Debian's sources. Included before the targets are defined.
set(SHARDWICK_TESTS OFF)
set(SHARDWICK_BENCH OFF)
# The game parses JSON and the command line with libraries that throw.
add_compile_options(-fexceptions)
# GCC-only warnings in the shared list, and clang 14 on its own coroutine header.
add_compile_options(-Wno-unknown-warning-option -Wno-deprecated-experimental-coroutine
  -Wno-dollar-in-identifier-extension)
add_link_options(-fexceptions)

# Static builds of the SDL2 family export only the X::X-static targets.
foreach(lib SDL2_ttf SDL2_mixer)
  find_package(${lib} REQUIRED)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# Called once the executable exists: what makes it a page.
function(shardwick_web_target target)
  set(out ${CMAKE_BINARY_DIR})
  set(lib_funcs ${CMAKE_BINARY_DIR}/library_funcs.json)
  # SDL 2.26's audio calls these JS helpers, which this emscripten leaves out unless asked.
  file(WRITE ${lib_funcs} "[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
  set(font ${SHARDWICK_WEB_FONT})
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=64MB
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1
    # SDL draws with OpenGL ES 2, which the page gets as WebGL 1: the WebGL 2 bindings were unused JS.
    -sMAX_WEBGL_VERSION=1
    # SDL's 2D renderer uses no WebGL extension; enabling every one the browser has took a
    # call each, tens of ms before the first frame on a slow phone.
    -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
    -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=FS
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${lib_funcs}
    -lidbfs.js
    -sFETCH=1
    --preload-file ${font}@/assets/font.ttf)
  set_target_properties(${target} PROPERTIES SUFFIX ".js" LINK_DEPENDS ${font})
endfunction()
