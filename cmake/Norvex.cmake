# Build settings shared by every target of the project.

add_library(norvex_options INTERFACE)
target_compile_options(norvex_options INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wnon-virtual-dtor -Woverloaded-virtual
  -Wimplicit-fallthrough -fno-fast-math)
target_include_directories(norvex_options INTERFACE "${PROJECT_SOURCE_DIR}/src")
if(NORVEX_WERROR)
  target_compile_options(norvex_options INTERFACE -Werror)
endif()
if(NORVEX_ASSERTS)
  target_compile_options(norvex_options INTERFACE -UNDEBUG)
endif()
if(NORVEX_FUZZ)
  # Instrument the libraries too, so libFuzzer sees coverage inside the code under test.
  target_compile_options(norvex_options INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  target_link_options(norvex_options INTERFACE -fsanitize=address,undefined)
endif()
if(NORVEX_SANITIZE)
  target_compile_options(norvex_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # GCC 12's flow analysis is unreliable under the sanitizers' instrumentation (false positives
  # inside libstdc++); the dev preset keeps the warning.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(norvex_options INTERFACE -Wno-maybe-uninitialized)
  endif()
  target_link_options(norvex_options INTERFACE -fsanitize=address,undefined)
endif()

if(NORVEX_TSAN)
  if(NORVEX_SANITIZE)
    message(FATAL_ERROR "NORVEX_TSAN and NORVEX_SANITIZE exclude each other")
  endif()
  target_compile_options(norvex_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 warns about std::atomic_thread_fence, which TSan does not model, inside libstdc++.
    target_compile_options(norvex_options INTERFACE -Wno-tsan -Wno-maybe-uninitialized)
  endif()
  target_link_options(norvex_options INTERFACE -fsanitize=thread)
endif()

# norvex_library(<layer> SOURCES ... DEPS ...): the CMake library of one layer.
function(norvex_library layer)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(norvex_${layer} STATIC ${ARG_SOURCES})
  target_link_libraries(norvex_${layer} PUBLIC norvex_options ${ARG_DEPS})
endfunction()

# norvex_test(<name> SOURCES ... DEPS ...): one GoogleTest executable registered with CTest.
function(norvex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE norvex_options ${ARG_DEPS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

# norvex_bench(<name> SOURCES ... DEPS ...): one Google Benchmark executable.
function(norvex_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE norvex_options ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/bench")
endfunction()
