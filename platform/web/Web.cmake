# The browser build (emcmake cmake -DDICEBATTLE_WEB_PREFIX=<tools/web/build-deps.sh folder>/prefix):
# the libraries come from that prefix as the same target names the desktop build finds.
if(NOT DICEBATTLE_WEB_PREFIX)
  message(FATAL_ERROR "Set DICEBATTLE_WEB_PREFIX to the prefix built by tools/web/build-deps.sh")
endif()
set(P ${DICEBATTLE_WEB_PREFIX})
# EM_ASM blocks name their arguments $0, $1; the browser C++ library has coroutines only as
# <experimental/coroutine> (see platform/Coroutine.h).
add_compile_options(-Wno-dollar-in-identifier-extension -Wno-deprecated-experimental-coroutine)
# The same sources give the same bytes in any folder: the source, build, library and
# compiler-cache folders' paths (in assertion messages) become fixed names.
add_compile_options(-ffile-prefix-map=${CMAKE_SOURCE_DIR}=. -ffile-prefix-map=${CMAKE_BINARY_DIR}=build
                    -ffile-prefix-map=${P}=/deps/prefix)
if(DEFINED ENV{EM_CACHE})
  add_compile_options(-ffile-prefix-map=$ENV{EM_CACHE}=/deps/em-cache)
endif()
function(dicebattle_web_lib target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  # By path: a bare -lSDL2_mixer would make the compiler fetch its own copy.
  list(TRANSFORM ARGN PREPEND ${P}/lib/)
  set_target_properties(${target} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}"
    INTERFACE_INCLUDE_DIRECTORIES "${P}/include;${P}/include/SDL2")
endfunction()
dicebattle_web_lib(PkgConfig::SDL2 libSDL2_ttf.a libfreetype.a libSDL2_image.a libSDL2_mixer.a libSDL2.a)
dicebattle_web_lib(PkgConfig::GMP libgmpxx.a libgmp.a)
dicebattle_web_lib(OpenSSL::Crypto libcrypto.a)
dicebattle_web_lib(nlohmann_json::nlohmann_json)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# No ICU in the browser (its data alone would be several megabytes): text wrapping uses the
# game's own Japanese line-break rules there.
add_library(PkgConfig::ICU INTERFACE IMPORTED GLOBAL)
set_target_properties(PkgConfig::ICU PROPERTIES INTERFACE_COMPILE_DEFINITIONS DICEBATTLE_NO_ICU)
# The window loop (SdlRunner.cpp) gives way to the browser's frame callback (platform/web/).
macro(dicebattle_web_sources var)
  list(FILTER ${var} EXCLUDE REGEX "SdlRunner\\.cpp$")
  file(GLOB web_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/web/*.cpp)
  list(FILTER web_srcs EXCLUDE REGEX "WebFiles\\.cpp$")  # in db_platform (Resources uses it)
  list(APPEND ${var} ${web_srcs})
endmacro()

# The page loads dicebattle.js with its own HTML (web/index.html).
function(dicebattle_web_app target)
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  target_link_options(${target} PRIVATE
    -sUSE_SDL=0 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
    -sFORCE_FILESYSTEM=1 -lidbfs.js -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
    -sENVIRONMENT=web
    --pre-js ${CMAKE_SOURCE_DIR}/platform/web/pre.js
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/web/library.js"
    "SHELL:--js-library ${CMAKE_SOURCE_DIR}/platform/web/pictures.js")
  # A build to profile keeps the functions' names (tools/web/build.sh --profile); the shipped
  # one does not.
  if(DICEBATTLE_WEB_PROFILING)
    target_link_options(${target} PRIVATE --profiling-funcs)
  endif()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    ${CMAKE_SOURCE_DIR}/platform/web/pre.js ${CMAKE_SOURCE_DIR}/platform/web/library.js
    ${CMAKE_SOURCE_DIR}/platform/web/pictures.js)
endfunction()

# A command-line program of the tests, built for Node.js (files through the real file system).
function(dicebattle_web_node_tool target source lib)
  add_executable(${target} ${CMAKE_SOURCE_DIR}/${source})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})  # for tests/<folder>/ helpers
  target_link_libraries(${target} PRIVATE ${lib})
  set_target_properties(${target} PROPERTIES SUFFIX ".js")
  # Compiled at once: this Node.js has fetch(), which the loader would try on a file path.
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
    -sWASM_ASYNC_COMPILATION=0
    -sEXIT_RUNTIME=1)
endfunction()
