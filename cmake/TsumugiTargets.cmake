# One interface target carries warnings, defines and sanitizer flags for every target.
add_library(tsumugi_warnings INTERFACE)
target_compile_options(tsumugi_warnings INTERFACE -Wall -Wextra -Wold-style-cast -Wnon-virtual-dtor)
# GCC 12 at -O3 warns of overlapping copies inside std::string's operator+ that cannot
# happen (GCC bug 105329, mended in GCC 13); the warning says nothing about this code there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(tsumugi_warnings INTERFACE -Wno-restrict)
endif()
target_compile_definitions(tsumugi_warnings INTERFACE QT_NO_CAST_FROM_ASCII)

if(TSUMUGI_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Hardening as Debian builds its packages: checked string and memory calls where the
# optimiser can see the sizes, and the symbol table read-only before main runs. The
# sanitizers bring checks of their own and do not mix with the checked calls.
if(NOT TSUMUGI_SANITIZE AND NOT TSUMUGI_FUZZ)
  add_compile_options("$<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>"
                      -fstack-protector-strong)
  add_link_options(-Wl,-z,relro -Wl,-z,now)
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
  # The programs built beside the fuzz targets link those libraries too, so they need the
  # sanitizers' runtimes.
  add_link_options(-fsanitize=address,undefined)
endif()
