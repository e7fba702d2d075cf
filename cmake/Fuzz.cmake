# The libFuzzer build (SLT_FUZZ): every library instrumented for coverage and built with
# AddressSanitizer and UndefinedBehaviorSanitizer, so the targets in tests/fuzz/ find faults
# anywhere a loader reaches. Clang only; scripts/build fuzz configures it in build-fuzz/.
option(SLT_FUZZ "Build the libFuzzer targets of tests/fuzz/ (needs clang)" OFF)

if(SLT_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR
      "SLT_FUZZ needs clang, but the C++ compiler is ${CMAKE_CXX_COMPILER_ID} (${CMAKE_CXX_COMPILER}). "
      "Configure a separate build folder with -DCMAKE_CXX_COMPILER=clang++, or run scripts/build fuzz.")
  endif()
  include(CheckCXXSourceCompiles)
  set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer,address,undefined")
  set(CMAKE_REQUIRED_LINK_OPTIONS "-fsanitize=fuzzer,address,undefined")
  check_cxx_source_compiles([[
    #include <cstddef>
    #include <cstdint>
    extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }
  ]] SLT_HAVE_LIBFUZZER)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(NOT SLT_HAVE_LIBFUZZER)
    message(FATAL_ERROR
      "SLT_FUZZ: ${CMAKE_CXX_COMPILER} cannot link a libFuzzer target with AddressSanitizer and "
      "UndefinedBehaviorSanitizer; on Debian install libclang-rt-14-dev (scripts/setup does).")
  endif()
  # The libraries get coverage without libFuzzer's main; only the targets link it.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
