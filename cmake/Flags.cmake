# Compiler flags shared by every target. Lock-step needs the same floating point on every
# peer: no fast-math, no host-specific instruction sets, no fused multiply-add contraction.
add_compile_options(-Wall -Wextra -ffp-contract=off -fno-fast-math)
# Off by default: GCC 12 at -O3 (Release) warns falsely inside std::string (-Wrestrict,
# -Wmaybe-uninitialized), and a user's build must not fail on a compiler's false alarm.
if(SLT_WERROR)
  add_compile_options(-Werror)
endif()
# No build type given: optimised with debug information. project() leaves an empty type for
# single-configuration generators, and the flags of the type are chosen when the build files
# are generated, so setting it here, before any target, takes full effect.
get_property(slt_multi_config GLOBAL PROPERTY GENERATOR_IS_MULTI_CONFIG)
if(NOT CMAKE_BUILD_TYPE AND NOT slt_multi_config)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Debug, Release, RelWithDebInfo or MinSizeRel" FORCE)
endif()
if(SLT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
