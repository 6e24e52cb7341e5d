# lamso5_library(NAME [DEPS ...] [EXCLUDE file...]): one static library
# lamso5_NAME (alias lamso5::NAME) from every .cpp in the current folder but
# the excluded ones; a folder without sources yet becomes a header-only
# target. DEPS are the folders this one may include, as the README's folder
# graph allows (tools/check_layout.py checks both).
function(lamso5_library folder_name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  set(name lamso5_${folder_name})
  list(TRANSFORM ARG_DEPS PREPEND lamso5::)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
  endforeach()
  # The library's include root holds only its own folder (a link to it), so
  # "folder/name.h" is found only for this folder and the libraries it links:
  # an include the DEPS do not allow fails to compile.
  get_filename_component(folder "${CMAKE_CURRENT_SOURCE_DIR}" NAME)
  set(include_root "${PROJECT_BINARY_DIR}/include/${folder}")
  file(MAKE_DIRECTORY "${include_root}")
  file(CREATE_LINK "${CMAKE_CURRENT_SOURCE_DIR}" "${include_root}/${folder}" SYMBOLIC)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${include_root}")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${include_root}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
  add_library(lamso5::${folder_name} ALIAS ${name})
endfunction()

# lamso5_test(NAME DEPS ...): one GoogleTest program from every .cpp in the
# current test folder, linked with the libraries lamso5::DEPS.
function(lamso5_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  list(TRANSFORM ARG_DEPS PREPEND lamso5::)
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}"
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "LAMSO5_BINARY=$<TARGET_FILE:lamso5>")
  # A list in ENVIRONMENT does not survive test discovery, so the examples
  # folder reaches every test as a compile definition instead.
  target_compile_definitions(${name} PRIVATE LAMSO5_EXAMPLES_FOLDER="${PROJECT_SOURCE_DIR}/examples")
  # The test's own source folder, for reference files beside it: __FILE__ is
  # relative when ccache rewrites paths below its base_dir.
  target_compile_definitions(${name} PRIVATE LAMSO5_TEST_SOURCE_FOLDER="${CMAKE_CURRENT_SOURCE_DIR}")
endfunction()
