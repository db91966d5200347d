# pg_module(NAME DIR [DEPS ...]): a static library of every .cpp in DIR (an interface
# library while DIR has none). Each folder of the layer is a module that builds on its own.
function(pg_module name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} PUBLIC ${ARGN})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    if(ARGN)
      target_link_libraries(${name} INTERFACE ${ARGN})
    endif()
  endif()
endfunction()

# pg_test(NAME DIR [DEPS ...]): one GoogleTest program of every .cpp in DIR, its cases
# registered with CTest one by one. Nothing while DIR has no sources.
function(pg_test name dir)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE pg_test_support GTest::gtest GTest::gtest_main GTest::gmock ${ARGN})
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "PG_SOURCE_DIR=${CMAKE_SOURCE_DIR};PG_BINARY_DIR=${CMAKE_BINARY_DIR}")
endfunction()
