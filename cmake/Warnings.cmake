# Warnings for our own targets only; system headers stay quiet.
add_library(sh_warnings INTERFACE)
target_compile_options(sh_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wnull-dereference -Wimplicit-fallthrough -Wformat=2
  $<$<CXX_COMPILER_ID:GNU>:-Wno-interference-size>)
if(SH_WERROR)
  target_compile_options(sh_warnings INTERFACE -Werror)
endif()
