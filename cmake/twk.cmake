# Helpers shared by the project's CMake files.

# twk_collect(<var> ENGINE|UI <folders...>)
# Gathers the sources of the named top folders. A file belongs to the UI half when it lies
# in a folder named "widgets" or anywhere under screens/; everything else is engine.
function(twk_collect out half)
  set(result "")
  foreach(folder IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
    foreach(f IN LISTS found)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${f})
      if(rel MATCHES "(^|/)widgets/" OR rel MATCHES "^screens/")
        set(is_ui TRUE)
      else()
        set(is_ui FALSE)
      endif()
      if((half STREQUAL "UI" AND is_ui) OR (half STREQUAL "ENGINE" AND NOT is_ui))
        list(APPEND result ${f})
      endif()
    endforeach()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# twk_test(<name> <folder>): one GoogleTest runner from every .cpp in tests/<folder>.
function(twk_test name folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(${name} PRIVATE twk_test_support GTest::gtest GTest::gmock)
  add_dependencies(${name} velrout2 velsound1 game_data_links)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ALSOFT_DRIVERS=null;ASAN_OPTIONS=detect_leaks=0"
    TIMEOUT 900)
endfunction()

# twk_fuzz(<name> <source> [libraries...]): a fuzz target run by our bounded driver.
# In CI it runs for a fixed number of inputs and seconds; the corpus is tests/fuzz/corpus/<name>.
function(twk_fuzz name source)
  add_executable(${name} ${source} ${CMAKE_SOURCE_DIR}/tests/fuzz/driver.cpp)
  target_link_libraries(${name} PRIVATE twk_engine ${ARGN})
  add_test(NAME ${name} COMMAND ${name} --seconds 20 --corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0" TIMEOUT 300)
endfunction()
