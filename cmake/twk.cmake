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

# Every test runs with the leak checker on. tests/lsan.supp names only the outside libraries' own leaks, each
# with its reason; a leak of the project's own code fails the test that shows it. The full unwinder records
# each allocation's whole way in: the fast one stops at the first library built without frame pointers
# (FFmpeg's), and a suppression could then name nothing but the allocator.
set(TWK_LEAK_ENV "ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
# Programs that load no media library (the headless world runs) leave out nothing the suppressions name when the
# fast unwinder records their allocations, and it costs them a fraction of the full one's time.
set(TWK_FAST_LEAK_ENV "ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=1"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")

# The screens' tests measure texts with the fonts tools/deps.sh installs, whatever else the machine has.
set(TWK_FONT_ENV "FONTCONFIG_FILE=${CMAKE_SOURCE_DIR}/tests/fonts.conf")

# twk_pch(<target> <header>): the target's files start from the header precompiled.
function(twk_pch target header)
  if(TWK_PCH)
    target_precompile_headers(${target} PRIVATE ${header})
  endif()
endfunction()

# twk_shared_pch(<target> <key> <header>): the first target of a kind builds the precompiled header, the
# others of that kind (same flags) reuse it, so the header is parsed once for all of them.
function(twk_shared_pch target key header)
  if(NOT TWK_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY ${key})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${header})
    set_property(GLOBAL PROPERTY ${key} ${target})
  endif()
endfunction()

# twk_test(<name> <folder>): one GoogleTest runner from every .cpp in tests/<folder>.
function(twk_test name folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
  add_executable(${name} ${srcs} ${CMAKE_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(${name} PRIVATE twk_test_support GTest::gtest GTest::gmock)
  add_dependencies(${name} velrout2 velsound1 game_data_links)
  twk_shared_pch(${name} TWK_TEST_PCH ${CMAKE_SOURCE_DIR}/cmake/pch/tests.h)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ALSOFT_DRIVERS=null;${TWK_LEAK_ENV};${TWK_FONT_ENV}"
    TIMEOUT 900)
endfunction()

# twk_fuzz(<name> <source> [libraries...]): a fuzz target run by our bounded driver.
# In CI it runs twice for 10 seconds, from two seeds of the mutations: one seed alone was seen to miss for a
# whole run what the other found at once. The corpus is tests/fuzz/corpus/<name>.
function(twk_fuzz name source)
  add_executable(${name} ${source} ${CMAKE_SOURCE_DIR}/tests/fuzz/driver.cpp)
  target_link_libraries(${name} PRIVATE twk_engine ${ARGN})
  set(corpus ${CMAKE_SOURCE_DIR}/tests/fuzz/corpus/${name})
  add_test(NAME ${name} COMMAND ${name} --seconds 10 --corpus ${corpus})
  add_test(NAME ${name}_seed2 COMMAND ${name} --seconds 10 --seed 2 --corpus ${corpus})
  set_tests_properties(${name} ${name}_seed2 PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;${TWK_LEAK_ENV}" TIMEOUT 300)
endfunction()
