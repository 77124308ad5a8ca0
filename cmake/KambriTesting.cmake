# Test helpers: one GoogleTest executable per area, each test case its own
# CTest entry so that `ctest -j` runs them side by side. With KAMBRI_TEST_WHOLE
# set in its environment, CTest also has each executable run whole in
# shuffled order, labelled `whole` (`KAMBRI_TEST_WHOLE=1 ctest -L whole`):
# no case may lean on what an earlier one left behind.
include(GoogleTest)
find_package(GTest REQUIRED)
enable_testing()

# The GL driver's shader cache stays in the build tree, and the software
# rasteriser (two threads per core in every process that draws) is capped:
# a test process per core would otherwise swamp the machine. Test
# executables set these themselves (KambriTestEnvironment.cpp); other tests
# take KAMBRI_TEST_GL_ENVIRONMENT as their ENVIRONMENT.
set(KAMBRI_TEST_SHADER_CACHE_DIR "${CMAKE_BINARY_DIR}/cache/mesa-shaders")
set(KAMBRI_TEST_RASTER_THREADS 2)
set(KAMBRI_TEST_GL_ENVIRONMENT
  "MESA_SHADER_CACHE_DIR=${KAMBRI_TEST_SHADER_CACHE_DIR}" "LP_NUM_THREADS=${KAMBRI_TEST_RASTER_THREADS}")
file(MAKE_DIRECTORY "${KAMBRI_TEST_SHADER_CACHE_DIR}")

# Whether `target` links the engine, directly or through other targets.
function(kambri_links_engine target result)
  set(found FALSE)
  if(target STREQUAL "engine")
    set(found TRUE)
  elseif(TARGET ${target})
    get_target_property(aliased ${target} ALIASED_TARGET)
    if(aliased)
      set(target ${aliased})
    endif()
    get_target_property(type ${target} TYPE)
    set(libs "")
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${target} LINK_LIBRARIES)
      if(direct)
        list(APPEND libs ${direct})
      endif()
    endif()
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND libs ${interface})
    endif()
    foreach(lib IN LISTS libs)
      kambri_links_engine("${lib}" sub)
      if(sub)
        set(found TRUE)
        break()
      endif()
    endforeach()
  endif()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# Tests and benchmarks that start a Java VM try the JDK found at configure
# time (KAMBRI_JVM_LIBRARY, "" without one) after $JAVA_HOME.
function(kambri_names_the_jdk target)
  set(jvm "")
  if(JAVA_JVM_LIBRARY)
    set(jvm "${JAVA_JVM_LIBRARY}")
  endif()
  target_compile_definitions(${target} PRIVATE KAMBRI_JVM_LIBRARY="${jvm}")
endfunction()

# kambri_add_test(NAME <name> [ONE_CASE_PER_PROCESS] SOURCES <files...> [LIBS <targets...>]
#                 [LABELS <labels...>] [ENVIRONMENT_MODIFICATION <ctest environment modifications...>])
# ONE_CASE_PER_PROCESS: the executable is never run whole, for cases that
# each need a fresh process (say why at the call).
function(kambri_add_test)
  cmake_parse_arguments(T "ONE_CASE_PER_PROCESS" "NAME" "SOURCES;LIBS;LABELS;ENVIRONMENT_MODIFICATION" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  kambri_names_the_jdk(${T_NAME})
  # The source and build folders reach the tests through the environment; a
  # tiny linked-in file sets them, because test discovery splits list-valued
  # properties such as ENVIRONMENT and drops all but the first entry.
  target_sources(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/KambriTestEnvironment.cpp")
  set_source_files_properties("${PROJECT_SOURCE_DIR}/cmake/KambriTestEnvironment.cpp" TARGET_DIRECTORY ${T_NAME}
    PROPERTIES COMPILE_DEFINITIONS
    "KAMBRI_TEST_SOURCE_DIR=\"${PROJECT_SOURCE_DIR}\";KAMBRI_TEST_BINARY_DIR=\"${CMAKE_BINARY_DIR}\";KAMBRI_TEST_SHADER_CACHE_DIR=\"${KAMBRI_TEST_SHADER_CACHE_DIR}\";KAMBRI_TEST_RASTER_THREADS=\"${KAMBRI_TEST_RASTER_THREADS}\"")
  foreach(lib IN LISTS T_LIBS)
    kambri_links_engine("${lib}" runs_engine)
    if(runs_engine)
      target_sources(${T_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/cmake/KambriTestIdentity.cpp")
      break()
    endif()
  endforeach()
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
  # The whole executable, shuffled (see the top of this file); the seed is in its output.
  if(NOT T_ONE_CASE_PER_PROCESS)
    set(environment "")
    if(T_ENVIRONMENT_MODIFICATION)
      set(environment "ENVIRONMENT_MODIFICATION [==[${T_ENVIRONMENT_MODIFICATION}]==]")
    endif()
    set(whole "${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_whole.cmake")
    file(GENERATE OUTPUT "${whole}" CONTENT "if(DEFINED ENV{KAMBRI_TEST_WHOLE})
  add_test([==[${T_NAME}.shuffled]==] [==[$<TARGET_FILE:${T_NAME}>]==] --gtest_shuffle)
  set_tests_properties([==[${T_NAME}.shuffled]==] PROPERTIES LABELS whole TIMEOUT 1800
    WORKING_DIRECTORY [==[${CMAKE_BINARY_DIR}]==] ${environment})
endif()
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${whole}")
  endif()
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
  kambri_names_the_jdk(${B_NAME})
endfunction()
