# The libraries of the web build. Emscripten compiles against its own system headers, so Debian's header-only
# libraries are reached through a folder of links to their own folders (the rest of /usr/include stays out).
set(PAINTBALL_WEB_HEADERS "${CMAKE_BINARY_DIR}/debian-headers")
file(MAKE_DIRECTORY "${PAINTBALL_WEB_HEADERS}")
foreach(name nlohmann spdlog fmt stb)
  if(NOT EXISTS "/usr/include/${name}")
    message(FATAL_ERROR "/usr/include/${name} is missing: install the packages in scripts/debian-packages.txt")
  endif()
  file(CREATE_LINK "/usr/include/${name}" "${PAINTBALL_WEB_HEADERS}/${name}" SYMBOLIC)
endforeach()

add_library(web_fmt INTERFACE)
target_include_directories(web_fmt SYSTEM INTERFACE "${PAINTBALL_WEB_HEADERS}")
target_compile_definitions(web_fmt INTERFACE FMT_HEADER_ONLY)
add_library(fmt::fmt ALIAS web_fmt)

add_library(web_json INTERFACE)
target_include_directories(web_json SYSTEM INTERFACE "${PAINTBALL_WEB_HEADERS}")
add_library(nlohmann_json::nlohmann_json ALIAS web_json)

add_library(web_spdlog INTERFACE)
target_compile_definitions(web_spdlog INTERFACE SPDLOG_FMT_EXTERNAL SPDLOG_NO_THREAD_ID)
target_link_libraries(web_spdlog INTERFACE web_fmt)
add_library(spdlog::spdlog ALIAS web_spdlog)

# Headers only: the engine compiles the image reader and writer it needs (engine/picture.cpp).
add_library(web_stb INTERFACE)
target_include_directories(web_stb SYSTEM INTERFACE "${PAINTBALL_WEB_HEADERS}")
add_library(stb ALIAS web_stb)

# No threads on the page: the mixer is called from the audio callback on the main thread.
add_library(web_threads INTERFACE)
add_library(Threads::Threads ALIAS web_threads)

# Routines are coroutines, whose resumption needs tail calls; exceptions carry content and script errors.
# Its compiler takes the coroutines from <experimental/coroutine> and says so on every one.
# The span filler's and the mixer's loops run several pixels or samples at a time through wasm SIMD, which every
# browser with those tail calls has.
add_compile_options(-mtail-call -msimd128 -fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-mtail-call -msimd128 -fexceptions)
