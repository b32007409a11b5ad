# One interface target carries warnings, defines and sanitizer flags for every target.
add_library(tsumugi_warnings INTERFACE)
if(MSVC)
  target_compile_options(tsumugi_warnings INTERFACE /W4 /utf-8 /permissive-)
else()
  target_compile_options(tsumugi_warnings INTERFACE -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor)
endif()
target_compile_definitions(tsumugi_warnings INTERFACE QT_NO_CAST_FROM_ASCII)

if(TSUMUGI_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# tsumugi_core_library(NAME DEPS ...): a library from every .cpp of the calling folder.
function(tsumugi_core_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # Headers only so far.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE tsumugi_warnings)
endfunction()

if(TSUMUGI_FUZZ)
  # Coverage instrumentation for the libraries the fuzz targets link.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
endif()
