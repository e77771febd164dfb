# Build settings shared by every target of the project.

add_library(norvex_options INTERFACE)
target_compile_options(norvex_options INTERFACE
  -Wall -Wextra -Wpedantic -Wconversion -Wnon-virtual-dtor -Woverloaded-virtual
  -Wimplicit-fallthrough -fno-fast-math)
if(NORVEX_WERROR)
  target_compile_options(norvex_options INTERFACE -Werror)
endif()
# The layers whose locking is annotated (lib/ThreadSafety.h): built with clang (the fuzz preset),
# a function that reads a chain without the ledger's monitor fails the build;
# scripts/check-thread-safety runs the same analysis over a GCC build's units.
set(NORVEX_THREAD_SAFETY_LAYERS blockchain queries)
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
  # The libraries are instrumented, test code only when NORVEX_SANITIZE_TEST_CODE is on: the
  # instrumentation doubles the compile time of the assertion-heavy test files, while the
  # checks that matter are those of the code under test (a test's heap is still checked, the
  # allocator being the sanitizer's). Test code is what links norvex_test_options, which marks
  # its users with NORVEX_TEST_CODE.
  foreach(flag -fsanitize=address,undefined -fno-sanitize-recover=undefined)
    if(NORVEX_SANITIZE_TEST_CODE)
      target_compile_options(norvex_options INTERFACE ${flag})
    else()
      target_compile_options(norvex_options INTERFACE
        "$<$<NOT:$<BOOL:$<TARGET_PROPERTY:NORVEX_TEST_CODE>>>:${flag}>")
    endif()
  endforeach()
  target_compile_options(norvex_options INTERFACE -fno-omit-frame-pointer)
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
    # Its bounds and size analysis misreads the instrumented libstdc++ containers (false
    # -Warray-bounds and -Wstringop-overread/-overflow on vector and string copies of 2^64 - 11
    # bytes); TSan builds only, the other presets keep the warnings.
    target_compile_options(norvex_options INTERFACE -Wno-tsan -Wno-maybe-uninitialized
                           -Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow)
  endif()
  target_link_options(norvex_options INTERFACE -fsanitize=thread)
endif()

# lld links the many test executables about three times faster than the default linker.
find_program(NORVEX_LLD ld.lld)
if(NORVEX_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  target_link_options(norvex_options INTERFACE -fuse-ld=lld)
endif()

# Unity builds: the sources of a target are compiled NORVEX_UNITY_BATCH at a time as one unit, so
# the headers, templates and inline functions they share (Qt, GoogleMock, the JSON library, the
# chain templates) are parsed and compiled once per batch instead of once per file; this about
# halves the CPU time of the build. 0 turns it off (e.g. to iterate on one file). Batches never
# mix folders: a folder is one family with one owner, so a file added to one family cannot
# break another's batch. Every library and test target gets it through norvex_unity(), so the
# files of one folder of a target must combine: no two may define the same name at namespace
# scope, anonymous namespaces, `static` functions and `constexpr` constants included.
set(NORVEX_UNITY_BATCH 8 CACHE STRING "Sources compiled together per unit (0: no unity build)")
# Folders whose files still define the same names at namespace scope: compiled one file a unit
# until their names are made unique. None at present.
set(NORVEX_UNITY_SEPARATE "")
# Folders whose units ran over 30 s in the ci preset at the default size (protocol records,
# clients, the ledger object): "<folder>=<files per unit>". One heavy file goes into a unit of
# its own instead (a UNITY_GROUP set in its folder's CMakeLists.txt, as src/lib does).
set(NORVEX_UNITY_BATCH_SIZES
    src/services=3 src/app=4 src/storage=4 src/blockchain=4 src/core=4 src/net=4 src/ui/dex=4
    tests/ui=4 tests/ui/node=2)
function(norvex_unity target)
  if(NORVEX_UNITY_BATCH GREATER 0)
    # Deferred to the end of the folder's CMakeLists.txt, after its target_sources calls.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL norvex_unity_groups ${target})")
  endif()
endfunction()

# Groups the target's C++ sources by folder, NORVEX_UNITY_BATCH to a group. Sources the
# folder's CMakeLists.txt put in a group of its own (UNITY_GROUP) keep it.
function(norvex_unity_groups target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(folders "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$" OR source MATCHES "^\\$<")
      continue()
    endif()
    get_source_file_property(generated "${source}" GENERATED)
    get_source_file_property(group "${source}" TARGET_DIRECTORY ${target} UNITY_GROUP)
    if(generated OR group)
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${dir}" OUTPUT_VARIABLE path)
    cmake_path(GET path PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED count_${key})
      set(count_${key} 0)
      file(RELATIVE_PATH name "${PROJECT_SOURCE_DIR}" "${folder}")
      string(MAKE_C_IDENTIFIER "${name}" name_${key})
      set(separate_${key} OFF)
      if(name IN_LIST NORVEX_UNITY_SEPARATE)
        set(separate_${key} ON)
      endif()
      set(size_${key} ${NORVEX_UNITY_BATCH})
      foreach(entry IN LISTS NORVEX_UNITY_BATCH_SIZES)
        if(entry MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL name
           AND CMAKE_MATCH_2 LESS NORVEX_UNITY_BATCH)
          set(size_${key} ${CMAKE_MATCH_2})
        endif()
      endforeach()
    endif()
    if(separate_${key})
      continue()
    endif()
    math(EXPR batch "${count_${key}} / ${size_${key}}")
    set_source_files_properties("${source}" TARGET_DIRECTORY ${target}
                                PROPERTIES UNITY_GROUP "${name_${key}}_${batch}")
    math(EXPR count_${key} "${count_${key}} + 1")
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
endfunction()

# Layers see only themselves and the layers they use. Each layer gets an include folder in the
# build tree, include/<layer>, holding one link per visible layer (include/blockchain/lib ->
# src/lib, ...), so `#include "lib/X.h"` keeps its spelling while a header of a layer it does not
# use is simply not there. A layer uses what its library links, directly or through the layers
# it links (DEPS of norvex_library, target_link_libraries); NORVEX_LAYERS (the top-level
# CMakeLists.txt) gives the order no link may go against.
set(NORVEX_INCLUDE_ROOT "${PROJECT_BINARY_DIR}/include")

# A layer may be held below its position: the screens use the seam to the core (app) and what it
# uses, never the core or the services, storage and NFT layers beside it.
set(NORVEX_LAYER_CEILING_ui app)

# The position of a layer in NORVEX_LAYERS; a folder not listed there is no layer.
function(norvex_layer_rank layer out)
  list(FIND NORVEX_LAYERS "${layer}" rank)
  if(rank EQUAL -1)
    message(FATAL_ERROR "\"${layer}\" is not a layer: add it to NORVEX_LAYERS in CMakeLists.txt")
  endif()
  set(${out} ${rank} PARENT_SCOPE)
endfunction()

# The layers the library of a layer links, directly or through the layers it links.
function(norvex_layer_uses layer out)
  set(result "")
  set(pending norvex_${layer})
  while(pending)
    list(POP_FRONT pending target)
    get_target_property(links ${target} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link MATCHES "^norvex_(.+)$" AND CMAKE_MATCH_1 IN_LIST NORVEX_LAYERS
         AND NOT CMAKE_MATCH_1 IN_LIST result)
        list(APPEND result ${CMAKE_MATCH_1})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Creates include/<layer> with links to the layer itself and every layer it uses.
function(norvex_layer_includes layer)
  norvex_layer_uses(${layer} uses)
  set(folder "${NORVEX_INCLUDE_ROOT}/${layer}")
  file(REMOVE_RECURSE "${folder}")
  file(MAKE_DIRECTORY "${folder}")
  foreach(visible IN LISTS NORVEX_LAYERS)
    if((visible STREQUAL layer OR visible IN_LIST uses)
       AND IS_DIRECTORY "${PROJECT_SOURCE_DIR}/src/${visible}")
      file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${visible}" "${folder}/${visible}" SYMBOLIC)
    endif()
  endforeach()
endfunction()

# norvex_library(<layer> SOURCES ... DEPS ...): the CMake library of one layer, norvex_<layer>,
# called by src/<layer>/CMakeLists.txt. It sees include/<layer>, and so does every target that
# links it (the layers above, the layer's tests, benchmarks and fuzz targets). DEPS may name
# layers below it only; norvex_check_layers() checks every link and makes the include folders
# once all layers are added.
# PCH names outside headers that most of the layer's units parse; they are compiled once for the
# layer, and every source added to it later gets them too.
function(norvex_library layer)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PCH" ${ARGN})
  add_library(norvex_${layer} STATIC ${ARG_SOURCES})
  target_include_directories(norvex_${layer} PUBLIC "${NORVEX_INCLUDE_ROOT}/${layer}")
  target_link_libraries(norvex_${layer} PUBLIC norvex_options ${ARG_DEPS})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND layer IN_LIST NORVEX_THREAD_SAFETY_LAYERS)
    target_compile_options(norvex_${layer} PRIVATE -Wthread-safety -Werror=thread-safety)
  endif()
  norvex_unity(norvex_${layer})
  if(ARG_PCH)
    target_precompile_headers(norvex_${layer} PRIVATE ${ARG_PCH})
  endif()
endfunction()

# The Qt headers nearly every screen parses, a few seconds each: precompiled once for norvex_ui
# and once for the screens' tests (tests/support). Only outside headers belong here.
set(NORVEX_QT_WIDGETS_PCH
  <QApplication> <QBoxLayout> <QEvent> <QLabel> <QPainter> <QPointer> <QPushButton> <QString>
  <QTimer> <QWidget>)

# Fails the configuration when a layer's library links a layer at or above its own, or one above
# its ceiling; then makes every layer's include folder.
function(norvex_check_layers)
  foreach(layer IN LISTS NORVEX_LAYERS)
    if(NOT TARGET norvex_${layer})
      continue()
    endif()
    if(DEFINED NORVEX_LAYER_CEILING_${layer})
      set(ceiling ${NORVEX_LAYER_CEILING_${layer}})
      norvex_layer_uses(${ceiling} allowed)
      list(APPEND allowed ${ceiling})
      norvex_layer_uses(${layer} uses)
      foreach(used IN LISTS uses)
        if(NOT used IN_LIST allowed)
          message(FATAL_ERROR "norvex_${layer} uses norvex_${used}: it may use ${ceiling} and the "
                              "layers ${ceiling} uses only")
        endif()
      endforeach()
    endif()
    norvex_layer_rank(${layer} rank)
    get_target_property(links norvex_${layer} LINK_LIBRARIES)
    foreach(link IN LISTS links)
      if(link MATCHES "^norvex_(.+)$" AND CMAKE_MATCH_1 IN_LIST NORVEX_LAYERS)
        list(FIND NORVEX_LAYERS "${CMAKE_MATCH_1}" linkRank)
        if(NOT linkRank LESS rank)
          message(FATAL_ERROR "norvex_${layer} links ${link}: a layer links only layers below it")
        endif()
      endif()
    endforeach()
    norvex_layer_includes(${layer})
  endforeach()
endfunction()

# What test code is compiled with beyond norvex_options: NORVEX_TEST_FLAGS (the ci preset lowers
# the optimisation of test code only; the libraries under test keep the build type's). Test
# executables and compiled test helpers link it.
add_library(norvex_test_options INTERFACE)
target_link_libraries(norvex_test_options INTERFACE norvex_options)
set_property(TARGET norvex_test_options PROPERTY INTERFACE_NORVEX_TEST_CODE ON)
set_property(TARGET norvex_test_options APPEND PROPERTY COMPATIBLE_INTERFACE_BOOL NORVEX_TEST_CODE)
if(NORVEX_TEST_FLAGS)
  separate_arguments(norvex_test_flags UNIX_COMMAND "${NORVEX_TEST_FLAGS}")
  target_compile_options(norvex_test_options INTERFACE ${norvex_test_flags})
  # GCC 12's size and bounds warnings misread libstdc++'s vector code at -O1 under the
  # sanitizers (bounds of 2^64 - 11); ASan checks the real accesses of the tests at run time.
  if(NORVEX_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(norvex_test_options INTERFACE
      -Wno-stringop-overflow -Wno-stringop-overread -Wno-array-bounds)
  endif()
endif()
# One precompiled header serves every test only when all are compiled alike: Qt makes its users
# position independent, so test code always is (GCC refuses a header built otherwise).
if(NORVEX_TEST_PCH)
  target_compile_options(norvex_test_options INTERFACE -fPIC)
endif()

# norvex_test(<name> SOURCES ... DEPS ...): one GoogleTest executable registered with CTest.
# With NORVEX_TEST_PCH, it reuses the precompiled GoogleTest and JSON headers of
# norvex_test_pch (tests/support); a test of the screens (DEPS name norvex_ui or a library of
# its own named norvex_ui_...) reuses norvex_ui_test_pch, which adds the Qt Widgets headers.
function(norvex_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE norvex_test_options ${ARG_DEPS} GTest::gmock
                                        GTest::gtest_main)
  norvex_unity(${name})
  set(pch norvex_test_pch)
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^norvex_ui(_.+)?$" AND TARGET norvex_ui_test_pch)
      set(pch norvex_ui_test_pch)
    endif()
  endforeach()
  if(NORVEX_TEST_PCH AND TARGET ${pch})
    target_precompile_headers(${name} REUSE_FROM ${pch})
  endif()
  norvex_test_suites(${name})
endfunction()

# The environment of every test run under ThreadSanitizer (the ASan options sit beside it). TSan
# cannot see the synchronisation inside Qt and the other uninstrumented libraries, so what it
# reports there is left out; what remains suppressed is listed with a reason in the file.
set(NORVEX_TSAN_OPTIONS
    "ignore_noninstrumented_modules=1:second_deadlock_stack=1:suppressions=${PROJECT_SOURCE_DIR}/tests/tsan-suppressions.txt")

# norvex_test_suites(<target> [LABELS ...] [TIMEOUT <seconds per case>]): registers the
# target's GoogleTest suites with CTest, one test (and one process) per suite, named after the
# suite; the list is made after every link (cmake/NorvexTestSuites.cmake).
set(NORVEX_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/NorvexTestSuites.cmake")
function(norvex_test_suites target)
  cmake_parse_arguments(ARG "" "TIMEOUT" "LABELS" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  add_custom_command(
    TARGET ${target} POST_BUILD
    BYPRODUCTS "${base}_suites.cmake"
    COMMAND "${CMAKE_COMMAND}" -D "TEST_EXECUTABLE=$<TARGET_FILE:${target}>"
            -D "TEST_WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}" -D "CTEST_FILE=${base}_suites.cmake"
            -D "TEST_LABELS=${ARG_LABELS}" -D "TEST_TIMEOUT=${ARG_TIMEOUT}"
            -D "TEST_DISCOVERY_TIMEOUT=60"
            -D "TEST_TSAN_OPTIONS=${NORVEX_TSAN_OPTIONS}"
            -P "${NORVEX_TEST_SUITES_SCRIPT}"
    VERBATIM)
  file(WRITE "${base}_include.cmake"
    "if(EXISTS \"${base}_suites.cmake\")\n"
    "  include(\"${base}_suites.cmake\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# norvex_bench(<name> SOURCES ... DEPS ...): one Google Benchmark executable.
function(norvex_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE norvex_options ${ARG_DEPS} benchmark::benchmark)
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/bench")
endfunction()
