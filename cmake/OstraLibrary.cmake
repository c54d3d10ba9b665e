# One static library per subsystem folder. Sources are collected from the
# folder tree, so adding a file needs no edit here.
function(ostra_library target dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${dir}/${sub}/")
  endforeach()
  if(NOT srcs)
    # Headers only so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# One test executable per subsystem: every .cpp under tests/<dir>.
# Test names starting with "Window" need a display; `make test` runs ctest
# under xvfb-run so they find one.
function(ostra_test target dir)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE;INCLUDES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${dir}/*.cpp)
  foreach(sub IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/${dir}/${sub}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests ${ARG_INCLUDES})
  target_link_libraries(${target} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${target} PRIVATE
    OSTRA_SOURCE_DIR="${CMAKE_SOURCE_DIR}" OSTRA_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # Window tests share one X display (screenshots, the clipboard, the list of
  # top-level windows), so they take turns; everything else runs in parallel.
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_FILTER "-Window*"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES TIMEOUT 300)
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST TEST_FILTER "Window*"
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR} PROPERTIES TIMEOUT 300 RESOURCE_LOCK display)
endfunction()
