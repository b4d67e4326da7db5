# The web page, built with Emscripten (`make web`): site/ holds what is
# served and nothing else: the page of our own, its icon, mosak.js,
# mosak.wasm and mosak.data (the font and the menu file, preloaded).
# The font is built by the native build's font tool: MOSAK_FONT_FILE.
if(NOT MOSAK_FONT_FILE OR NOT EXISTS ${MOSAK_FONT_FILE})
  message(FATAL_ERROR "MOSAK_FONT_FILE must name the 6X6.BLF a native build made")
endif()

add_executable(mosak_web src/app/web_main.cpp src/platform/web/web_host.cpp src/platform/web/web_host_input.cpp)
target_link_libraries(mosak_web mosak_editor)
set(MOSAK_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(mosak_web PROPERTIES OUTPUT_NAME mosak SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${MOSAK_SITE})
# The program's own waiting loops run in the page through Asyncify; its
# folders are filled by the page before it runs and kept by the page, file
# by file. Memory grows as the program needs: the undo history alone may
# hold 64 MiB, a file read whole up to 16 MiB more; past the most it may
# grow to, an allocation fails as the program expects, never by aborting.
target_link_options(mosak_web PRIVATE
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=1048576 -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sINITIAL_MEMORY=33554432 -sALLOW_MEMORY_GROWTH=1 -sMAXIMUM_MEMORY=536870912 -sABORTING_MALLOC=0
  -sFORCE_FILESYSTEM -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency,UTF8ToString
  "SHELL:--preload-file ${MOSAK_FONT_FILE}@/data/6X6.BLF"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/MOSAK.MNU@/data/MOSAK.MNU")
set_property(TARGET mosak_web APPEND PROPERTY LINK_DEPENDS ${MOSAK_FONT_FILE} ${CMAKE_SOURCE_DIR}/data/MOSAK.MNU)

foreach(file index.html page.js page.css)
  configure_file(${CMAKE_SOURCE_DIR}/web/${file} ${MOSAK_SITE}/${file} COPYONLY)
endforeach()
configure_file(${CMAKE_SOURCE_DIR}/data/mosak.png ${MOSAK_SITE}/mosak.png COPYONLY)
