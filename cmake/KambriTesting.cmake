# Test helpers: one GoogleTest executable per area, each test case its own
# CTest entry so that `ctest -j` runs them side by side.
include(GoogleTest)
find_package(GTest REQUIRED)
enable_testing()

# kambri_add_test(NAME <name> SOURCES <files...> [LIBS <targets...>] [LABELS <labels...>]
#                 [ENVIRONMENT_MODIFICATION <ctest environment modifications...>])
function(kambri_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS;LABELS;ENVIRONMENT_MODIFICATION" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # The source and build folders reach the tests through the environment; a
  # tiny linked-in file sets them, because test discovery splits list-valued
  # properties such as ENVIRONMENT and drops all but the first entry.
  target_sources(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/KambriTestEnvironment.cpp")
  set_source_files_properties("${PROJECT_SOURCE_DIR}/cmake/KambriTestEnvironment.cpp" TARGET_DIRECTORY ${T_NAME}
    PROPERTIES COMPILE_DEFINITIONS
    "KAMBRI_TEST_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\";KAMBRI_TEST_BINARY_DIR=\"${CMAKE_BINARY_DIR}\"")
  # For the same reason only the first label is kept.
  set(properties "")
  if(T_LABELS)
    list(GET T_LABELS 0 label)
    set(properties PROPERTIES LABELS "${label}")
  endif()
  gtest_discover_tests(${T_NAME}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}"
    ${properties})
  # Environment changes (e.g. sanitizer options) go through a script that
  # CTest runs after the discovered tests are added, for the same reason.
  if(T_ENVIRONMENT_MODIFICATION)
    set(script "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_environment.cmake")
    file(WRITE "${script}" "if(${T_NAME}_TESTS)
  set_tests_properties(\${${T_NAME}_TESTS} PROPERTIES
    ENVIRONMENT_MODIFICATION [==[${T_ENVIRONMENT_MODIFICATION}]==])
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
  endif()
endfunction()

# kambri_add_benchmark(NAME <name> SOURCES <files...> [LIBS <targets...>])
# Benchmarks report costs; they never fail a build on a time.
function(kambri_add_benchmark)
  if(NOT KAMBRI_BUILD_BENCHMARKS)
    return()
  endif()
  cmake_parse_arguments(B "" "NAME" "SOURCES;LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  add_executable(${B_NAME} ${B_SOURCES})
  target_link_libraries(${B_NAME} PRIVATE ${B_LIBS} benchmark::benchmark benchmark::benchmark_main)
endfunction()
