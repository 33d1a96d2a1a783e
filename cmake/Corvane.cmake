# Every portable library is built twice from the same sources: NAME_desktop with
# the desktop settings and NAME_handheld with the handheld ones (see
# runtime/BuildSettings.h). DEPENDS names other portable libraries without the
# suffix; LIBS are ordinary link libraries shared by both variants.
set(CORVANE_VARIANTS desktop handheld)

function(corvane_variant_settings target variant)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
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
    corvane_variant_settings(${target} ${variant})
    foreach(dep IN LISTS ARG_DEPENDS)
      target_link_libraries(${target} PRIVATE ${dep}_${variant})
    endforeach()
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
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
