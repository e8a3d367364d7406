if(SH_SANITIZE)
  set(SH_SAN_FLAGS -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_compile_options(${SH_SAN_FLAGS})
  add_link_options(${SH_SAN_FLAGS})
endif()
# Frame pointers and exported symbols give readable stack traces in logged errors.
add_compile_options(-fno-omit-frame-pointer)
add_link_options(-rdynamic)
