# Every portable library is built twice from the same sources: NAME_desktop with
# the desktop settings and NAME_handheld with the handheld ones (see
# runtime/BuildSettings.h). DEPENDS names other portable libraries without the
# suffix; LIBS are ordinary link libraries shared by both variants.
set(CORVANE_VARIANTS desktop handheld)

# The settings are usage requirements: a game's own project that links a
# runtime library compiles with the same language standard, include folder
# and variant as the library.
function(corvane_variant_settings target variant)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_features(${target} PUBLIC cxx_std_20)
  if(variant STREQUAL "handheld")
    target_compile_definitions(${target} PUBLIC CORVANE_HANDHELD=1)
    target_compile_options(${target} PUBLIC -funsigned-char)
  else()
    target_compile_options(${target} PUBLIC -fsigned-char)
  endif()
endfunction()

function(corvane_portable_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LIBS" ${ARGN})
  foreach(variant IN LISTS CORVANE_VARIANTS)
    set(target ${name}_${variant})
    add_library(${target} STATIC ${ARG_SOURCES})
    corvane_variant_settings(${target} ${variant})
    foreach(dep IN LISTS ARG_DEPENDS)
      target_link_libraries(${target} PUBLIC ${dep}_${variant})
    endforeach()
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  endforeach()
endfunction()

# Most of a test file's compile time goes on the GoogleTest header, so it is
# compiled once for each kind of test program (desktop, handheld, or plain for
# the emulated device's own tests and the program runners) and reused by every
# test program of that kind. The compiler takes a precompiled header only when
# the flags match, position-independent code included, so the one that holds it
# is compiled as executables are, and every test program defines _REENTRANT
# (as -pthread does; SDL's flags bring it) whether it uses SDL or not.
set(CORVANE_TEST_KINDS ${CORVANE_VARIANTS} plain)
function(corvane_test_headers)
  foreach(kind IN LISTS CORVANE_TEST_KINDS)
    set(target test_header_${kind})
    add_library(${target} OBJECT ${PROJECT_SOURCE_DIR}/tests/TestHeader.cpp)
    if(NOT kind STREQUAL "plain")
      corvane_variant_settings(${target} ${kind})
    endif()
    set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE OFF)
    target_compile_options(${target} PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
    target_compile_definitions(${target} PRIVATE _REENTRANT)
    target_link_libraries(${target} PRIVATE GTest::gtest)
    target_precompile_headers(${target} PRIVATE <gtest/gtest.h>)
  endforeach()
endfunction()

# Makes TARGET a GoogleTest program of KIND (desktop, handheld or plain): the
# variant's settings, GoogleTest with its main, and the kind's precompiled
# GoogleTest header.
function(corvane_test_program target kind)
  if(NOT kind STREQUAL "plain")
    corvane_variant_settings(${target} ${kind})
  endif()
  target_link_libraries(${target} PRIVATE GTest::gtest GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE _REENTRANT)
  target_precompile_headers(${target} REUSE_FROM test_header_${kind})
endfunction()

# A GoogleTest program per variant, run by CTest. Tests name the variant's
# expected values side by side and pick them through kHandheld.
function(corvane_portable_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LIBS;VARIANTS" ${ARGN})
  if(NOT ARG_VARIANTS)
    set(ARG_VARIANTS ${CORVANE_VARIANTS})
  endif()
  foreach(variant IN LISTS ARG_VARIANTS)
    set(target ${name}_${variant})
    add_executable(${target} ${ARG_SOURCES})
    corvane_test_program(${target} ${variant})
    foreach(dep IN LISTS ARG_DEPENDS)
      target_link_libraries(${target} PRIVATE ${dep}_${variant})
    endforeach()
    target_link_libraries(${target} PRIVATE ${ARG_LIBS})
    # The tests of one program share its temporary directory (the error log
    # lives there), so they take turns; different programs run in parallel.
    gtest_discover_tests(${target} TEST_PREFIX "${variant}." DISCOVERY_TIMEOUT 60
                         PROPERTIES ENVIRONMENT "TMPDIR=${CMAKE_CURRENT_BINARY_DIR}/tmp_${target}"
                                    RESOURCE_LOCK ${target})
    file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tmp_${target})
  endforeach()
endfunction()

# Adds every subfolder of the current folder that has a CMakeLists.txt.
function(corvane_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY ${entry} AND EXISTS ${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()

# A desktop program built from SOURCES that links DEPENDS and LIBS (full
# target names) and lands in OUTPUT_DIR.
function(corvane_desktop_program target)
  cmake_parse_arguments(ARG "" "OUTPUT_DIR" "SOURCES;DEPENDS;LIBS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  corvane_variant_settings(${target} desktop)
  target_link_libraries(${target} PRIVATE ${ARG_DEPENDS} ${ARG_LIBS})
  if(ARG_OUTPUT_DIR)
    set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR})
  endif()
endfunction()
