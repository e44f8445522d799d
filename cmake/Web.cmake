# The browser build: configured with emcmake and -DAPNEA_WEB=ON (make web does both). The same targets
# as the native build; only where the libraries come from and how the program is linked differ here.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "APNEA_WEB builds for the browser: configure with emcmake (make web does)")
endif()

# scripts/web-deps builds Bullet, SDL2 and FreeType into this prefix and puts the header-only libraries
# the native build uses (GLM, JSON, stb) beside them, with pkg-config files for all.
set(APNEA_WEB_PREFIX "${CMAKE_SOURCE_DIR}/.cache/web/prefix" CACHE PATH "The web libraries' prefix")
if(NOT EXISTS "${APNEA_WEB_PREFIX}/lib/pkgconfig/bullet.pc")
  message(FATAL_ERROR "No web libraries in ${APNEA_WEB_PREFIX}: run scripts/web-deps (make web does)")
endif()
list(PREPEND CMAKE_FIND_ROOT_PATH "${APNEA_WEB_PREFIX}")
set(ENV{PKG_CONFIG_LIBDIR} "${APNEA_WEB_PREFIX}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
include_directories(SYSTEM "${APNEA_WEB_PREFIX}/include")

if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()
# -O2, measured against the others on the bot's dives under Node.js and the program's size
# (docs/PERFORMANCE.md, "The browser build"): as fast as -O3 within a few per cent and smaller; -Os and
# -Oz are smaller still but play the simulation three times slower.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
set(APNEA_BENCH OFF CACHE BOOL "" FORCE)

# nlohmann::json reports errors by throwing; emscripten turns exceptions off unless asked.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# libc++ 13 has coroutines only as std::experimental (platform/core/Coroutine.h); clang 14 warns on each.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# The browser's GL is WebGL 2, reached through emscripten's OpenGL ES 3 headers: no loader. This stands
# in for the epoxy target the native build gets from pkg-config.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_link_options(PkgConfig::EPOXY INTERFACE -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2)

# The data files and the fonts are packed at paths of their own, the same on every machine that builds.
set(APNEA_DATA_DIR /apnea/data)
set(APNEA_FONT_DIR /apnea/fonts)

# How the game itself is linked and what it carries: the page (web/page.html) with its manifest, icons and
# service worker, the preferences' storage (web/storage.js), and the data files and the fonts packed into
# apnea.data beside apnea.js and apnea.wasm. Returning from main ends the run with its exit code
# (headless runs under Node.js); emscripten's HTML minifier crashes when on.
function(apnea_web_executable target)
  set(web ${CMAKE_SOURCE_DIR}/web)
  set(fonts /usr/share/fonts/truetype/dejavu)
  set_target_properties(${target} PROPERTIES SUFFIX ".html")
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sMINIFY_HTML=0 -lidbfs.js
    "SHELL:--shell-file ${web}/page.html"
    "SHELL:--pre-js ${web}/storage.js"
    "SHELL:--pre-js ${web}/share.js"
    "SHELL:--extern-pre-js ${CMAKE_SOURCE_DIR}/cmake/WebNode.js"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@${APNEA_DATA_DIR}"
    "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${APNEA_FONT_DIR}/DejaVuSans.ttf"
    "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${APNEA_FONT_DIR}/DejaVuSans-Bold.ttf")
  file(GLOB_RECURSE data_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data_files} ${CMAKE_SOURCE_DIR}/cmake/WebNode.js
    ${web}/page.html ${web}/storage.js ${web}/share.js)

  # The icons tool runs under Node.js at build time, writing straight to the build folder.
  set_target_properties(apnea_icons PROPERTIES SUFFIX ".js")
  target_link_options(apnea_icons PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1)
  set(out ${CMAKE_BINARY_DIR})
  find_program(APNEA_NODE node REQUIRED)
  add_custom_command(OUTPUT ${out}/icon-192.png ${out}/icon-512.png ${out}/icon-maskable-512.png
    COMMAND ${APNEA_NODE} $<TARGET_FILE:apnea_icons> ${out}
    DEPENDS apnea_icons
    COMMENT "Painting the web app's icons")
  # The service worker is named after the build it keeps, so a new build replaces the old files; then
  # every file the page downloads gets its brotli and gzip copies.
  add_custom_target(apnea_page ALL
    COMMAND ${CMAKE_COMMAND} -DWEB=${web} -DOUT=${out} -P ${CMAKE_SOURCE_DIR}/cmake/WebPage.cmake
    COMMAND ${APNEA_NODE} ${CMAKE_SOURCE_DIR}/scripts/compress-web.js ${out} apnea.html apnea.js apnea.wasm
            apnea.data manifest.webmanifest service-worker.js icon-192.png icon-512.png icon-maskable-512.png
    DEPENDS ${target} ${out}/icon-192.png ${out}/icon-512.png ${out}/icon-maskable-512.png
            ${web}/service-worker.js ${web}/manifest.webmanifest ${CMAKE_SOURCE_DIR}/cmake/WebPage.cmake
            ${CMAKE_SOURCE_DIR}/scripts/compress-web.js
    COMMENT "The page's manifest and service worker, and the compressed copies")
endfunction()
