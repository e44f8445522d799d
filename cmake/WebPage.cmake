# The browser build's page files beside the program: the manifest as it is, the page told the program's
# size (its download bar counts the program's bytes; a compressed response's length is not them), and the
# service worker with the name of this build (a hash of every file it keeps).
#   cmake -DWEB=web/ -DOUT=build-web/ -P WebPage.cmake
set(kept apnea.html apnea.js apnea.wasm apnea.data icon-192.png icon-512.png icon-maskable-512.png)
file(SIZE ${OUT}/apnea.wasm wasm_bytes)
file(READ ${OUT}/apnea.html page)
string(REPLACE "@APNEA_WASM_BYTES@" "${wasm_bytes}" told "${page}")
if(NOT told STREQUAL page)
  file(WRITE ${OUT}/apnea.html "${told}")
endif()
configure_file(${WEB}/manifest.webmanifest ${OUT}/manifest.webmanifest COPYONLY)
set(hashes "")
foreach(f ${kept} manifest.webmanifest)
  file(SHA256 ${OUT}/${f} h)
  string(APPEND hashes "${h}")
endforeach()
string(SHA256 APNEA_BUILD "${hashes}")
string(SUBSTRING "${APNEA_BUILD}" 0 16 APNEA_BUILD)
configure_file(${WEB}/service-worker.js ${OUT}/service-worker.js @ONLY)
