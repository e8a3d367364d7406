# sh_module(NAME folder SOURCES ... DEPS ...): one library target per folder.
# Public headers are included as "engine/core/Log.h", so the include root is the repository.
function(sh_module name)
  cmake_parse_arguments(M "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${M_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${M_DEPS} PRIVATE sh_warnings ${M_PRIVATE_DEPS})
endfunction()

# Every test runs offscreen with OpenAL's null device. Mesa's llvmpipe draws on the calling thread
# and keeps no shader cache thread, so no driver thread is still exiting when the leak checker stops
# the process at exit (its tracer can crash on one).
set(SH_TEST_ENVIRONMENT
    "SDL_VIDEODRIVER=offscreen;ALSOFT_DRIVERS=null;LP_NUM_THREADS=0;MESA_SHADER_CACHE_DISABLE=true")

# Compile settings of every test target: SH_TEST_COMPILE_OPTIONS, and one precompiled header built
# with sh_test_support (tests/support/Precompiled.h) that the others reuse.
function(sh_test_compile_setup target)
  target_compile_options(${target} PRIVATE ${SH_TEST_COMPILE_OPTIONS})
  if(NOT SH_TEST_PCH)
    return()
  endif()
  if(target STREQUAL "sh_test_support")
    target_precompile_headers(${target} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/Precompiled.h)
  else()
    target_precompile_headers(${target} REUSE_FROM sh_test_support)
  endif()
endfunction()

# sh_test(NAME SOURCES ... DEPS ...): one test binary per module, registered with CTest.
function(sh_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE sh_warnings sh_test_support ${T_DEPS})
  sh_test_compile_setup(${name})
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "${SH_TEST_ENVIRONMENT}")
endfunction()
