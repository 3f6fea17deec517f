# The browser build of the playroom executable (emscripten, from
# tools/web.sh): one thread, the frame loop on the page's display, the
# assets packed beside the program, the data folder on IndexedDB, and our
# own page around the canvas (web/shell.html, with its loading bar).
set(web_dir ${PROJECT_SOURCE_DIR}/web)
# EM_ASM's JavaScript names its arguments $0, $1...
target_compile_options(app_core PRIVATE -Wno-dollar-in-identifier-extension)
set_target_properties(playroom PROPERTIES SUFFIX ".html")
# SDL2 calls two JavaScript helpers that emscripten 3.1.6 leaves out unless
# asked; a response file keeps their '$' away from the shell and CMake.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/web_library_funcs.rsp
     "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=[\"$autoResumeAudioContext\",\"$dynCall\"]\n")
target_link_options(playroom PRIVATE
  "@${CMAKE_CURRENT_BINARY_DIR}/web_library_funcs.rsp"
  -sENVIRONMENT=web
  # Debian's emscripten cannot run its HTML minifier; the page is small anyway.
  -sMINIFY_HTML=0
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -sEXPORTED_RUNTIME_METHODS=[FS,UTF8ToString]
  -lidbfs.js
  --shell-file ${web_dir}/shell.html
  --pre-js ${web_dir}/pre.js
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file *.md")
set_property(TARGET playroom APPEND PROPERTY LINK_DEPENDS ${web_dir}/shell.html ${web_dir}/pre.js)
