# The test build keeps every assert and the standard library's bounds checks: its build type
# (RelWithDebInfo) defines NDEBUG, which would compile them out under the sanitizers.
if(SH_ASSERTS)
  add_compile_options(-UNDEBUG -D_GLIBCXX_ASSERTIONS)
endif()
