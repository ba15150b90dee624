# add_program_test(name CATALOGUE cat LIBS libs... SOURCES files...): a window test
# of one of the four programs, registered twice: in the source's own texts (the
# locale pinned to C, whatever the shell has) and, prefixed "ru.", in Russian with
# the program's catalogues from the build tree.
function(add_program_test name)
  cmake_parse_arguments(T "" "CATALOGUE" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE test_support ${T_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  add_dependencies(${name} lpt_translations)
  set(common "QT_QPA_PLATFORM=offscreen;LPT_TEST_CATALOGUES=${T_CATALOGUE};LC_ALL=;LC_MESSAGES=;LANGUAGE=")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "${common};LANG=C.UTF-8")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "ru."
    PROPERTIES ENVIRONMENT "${common};LANG=ru_RU.UTF-8")
endfunction()
