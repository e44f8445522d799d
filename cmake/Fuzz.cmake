# The fuzzers: one for each reader of outside input (every data file, the preferences, the dive log,
# scripted input, the command line), built with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer
# from just the sources those readers need. `make fuzz` and `make fuzz-ci` (scripts/fuzz) configure
# this on its own, in build-fuzz/.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "the fuzzers need clang's libFuzzer: configure with CXX=clang++ (make fuzz does)")
endif()

add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
# Coverage is not counted in the JSON library and the standard one: every input still goes through
# them, but what a fuzzer learns from, and keeps in its corpus, is what reaches the readers.
file(WRITE ${CMAKE_BINARY_DIR}/coverage-ignore.txt "fun:_ZN8nlohmann*\nfun:_ZNK8nlohmann*\nfun:_ZNSt*\nfun:_ZNKSt*\nfun:_ZSt*\n")
add_compile_options(-fsanitize-coverage-ignorelist=${CMAKE_BINARY_DIR}/coverage-ignore.txt)

add_library(fuzz_core STATIC src/platform/core/FileRead.cpp src/platform/core/JsonKeys.cpp
                             src/platform/core/Log.cpp src/platform/core/Prefs.cpp)
target_include_directories(fuzz_core PUBLIC src tests/fuzz)
target_link_libraries(fuzz_core PUBLIC nlohmann_json::nlohmann_json Threads::Threads)

file(GLOB FUZZ_DATA_SOURCES CONFIGURE_DEPENDS src/content/data/*.cpp)
add_library(fuzz_data STATIC ${FUZZ_DATA_SOURCES} src/content/data/GameData.cpp)
target_link_libraries(fuzz_data PUBLIC fuzz_core)
target_compile_definitions(fuzz_data PRIVATE APNEA_DATA_DIR="${CMAKE_SOURCE_DIR}/data")

function(apnea_fuzzer reader)
  add_executable(fuzz_${reader} ${ARGN})
  target_link_options(fuzz_${reader} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${reader} PRIVATE fuzz_core)
endfunction()

# Every file in data/ gets a fuzzer of its own, named after it: a new data file needs no line here.
file(GLOB FUZZ_DATA_FILES CONFIGURE_DEPENDS data/*.json)
foreach(path ${FUZZ_DATA_FILES})
  get_filename_component(file ${path} NAME)
  get_filename_component(reader ${path} NAME_WE)
  apnea_fuzzer(${reader} tests/fuzz/DataFileFuzzer.cpp)
  target_compile_definitions(fuzz_${reader} PRIVATE APNEA_FUZZ_FILE="${file}")
  target_link_libraries(fuzz_${reader} PRIVATE fuzz_data)
endforeach()

apnea_fuzzer(prefs tests/fuzz/PrefsFuzzer.cpp src/flow/Saved.cpp)
apnea_fuzzer(input tests/fuzz/InputScriptFuzzer.cpp src/platform/app/InputScript.cpp)
apnea_fuzzer(flags tests/fuzz/FlagsFuzzer.cpp src/platform/app/Flags.cpp)
apnea_fuzzer(divelog tests/fuzz/DiveLogFuzzer.cpp src/divelog/DiveLog.cpp src/divelog/DiveRecord.cpp
             src/platform/ui/Format.cpp src/platform/core/CharConv.cpp)
# The album's list; its pictures' PNG reader is stb's, linked in beside it but not fuzzed here.
find_package(PkgConfig REQUIRED)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
apnea_fuzzer(album tests/fuzz/AlbumFuzzer.cpp src/divelog/Album.cpp src/divelog/DiveRecord.cpp
             src/platform/ui/Format.cpp src/platform/core/CharConv.cpp src/platform/render/Picture.cpp
             src/platform/render/Texture.cpp)
target_link_libraries(fuzz_album PRIVATE PkgConfig::STB)
