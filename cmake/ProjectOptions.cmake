# Settings shared by every target: the warnings, the sanitizers, the byte
# encoding of the text literals and the Windows headers' preamble. The options that steer them are declared at
# the top of the top-level CMakeLists.txt; the language level is the
# library's own (shared/CMakeLists.txt).
include_guard(GLOBAL)
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

set(CMAKE_CXX_EXTENSIONS OFF)

add_library(enemy_warnings INTERFACE)
if(MSVC)
  target_compile_options(enemy_warnings INTERFACE /W4 /permissive-
                         $<$<BOOL:${ENEMY_WARNINGS_AS_ERRORS}>:/WX>)
else()
  target_compile_options(enemy_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
    -Wnon-virtual-dtor -Woverloaded-virtual -Wsuggest-override -Wformat=2
    $<$<BOOL:${ENEMY_WARNINGS_AS_ERRORS}>:-Werror>)
endif()

add_library(enemy_sanitizers INTERFACE)
if(ENEMY_SANITIZE)
  target_compile_options(enemy_sanitizers INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(enemy_sanitizers INTERFACE -fsanitize=address,undefined)
endif()

# <windows.h> without its min and max macros, which break std::min and
# std::max, and without the rarely used parts it would bring in otherwise.
add_library(enemy_windows_headers INTERFACE)
if(WIN32)
  target_compile_definitions(enemy_windows_headers INTERFACE NOMINMAX WIN32_LEAN_AND_MEAN)
endif()

# The programs carry their own copy of the C++ run-time support. Loading the
# shared libstdc++ costs a short dialogue more than the dialogue itself: over
# a thousand symbol relocations before main, where a static copy leaves the
# C library's own few dozen. Sanitizer builds keep the shared one, which
# their run time expects to intercept.
add_library(enemy_link_options INTERFACE)
if(NOT WIN32 AND NOT ENEMY_SANITIZE AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  check_linker_flag(CXX "-static-libstdc++;-static-libgcc" ENEMY_HAS_STATIC_RUNTIME)
  if(ENEMY_HAS_STATIC_RUNTIME)
    target_link_options(enemy_link_options INTERFACE -static-libstdc++ -static-libgcc)
  endif()
endif()

# The dialogue's literals are written in UTF-8 and stored in the programs as
# code page 932 bytes, the encoding the series speaks; the compiler converts
# them. ENEMY_TEXT_CHARSET tells the console which encoding the literals hold,
# so a compiler that cannot convert them still gives correct output.
add_library(enemy_text_charset INTERFACE)
if(MSVC)
  target_compile_options(enemy_text_charset INTERFACE /source-charset:utf-8 /execution-charset:.932)
  target_compile_definitions(enemy_text_charset INTERFACE ENEMY_TEXT_CHARSET="CP932")
else()
  check_cxx_compiler_flag(-fexec-charset=CP932 ENEMY_HAS_EXEC_CHARSET_CP932)
  if(ENEMY_HAS_EXEC_CHARSET_CP932)
    target_compile_options(enemy_text_charset INTERFACE -finput-charset=UTF-8 -fexec-charset=CP932)
    target_compile_definitions(enemy_text_charset INTERFACE ENEMY_TEXT_CHARSET="CP932")
  else()
    target_compile_definitions(enemy_text_charset INTERFACE ENEMY_TEXT_CHARSET="UTF-8")
  endif()
endif()

# Registers one program of the series: its sources, the shared library and
# the common options, installed into bin/.
function(add_enemy_program name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE enemy_shared enemy_warnings enemy_sanitizers
                                        enemy_link_options)
  install(TARGETS ${name} RUNTIME DESTINATION bin)
endfunction()
