# corvane_add_test(NAME name SOURCES ... LIBS ... [LABEL folder])
# One Qt Test executable per behaviour area, labelled with its source folder's path.
function(corvane_add_test)
  cmake_parse_arguments(T "" "NAME;LABEL" "SOURCES;LIBS" ${ARGN})
  if(NOT T_LABEL)
    file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    set(T_LABEL ${rel})
  endif()
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
  # Helpers shared by the tests of several folders (a demo installation, running the host program).
  target_include_directories(${T_NAME} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  set_tests_properties(${T_NAME} PROPERTIES
    LABELS "${T_LABEL}"
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;CORVANE_BIN_DIR=${CMAKE_BINARY_DIR}/bin"
    TIMEOUT 300)
endfunction()

# corvane_add_library(name [SHARED] SOURCES ... PUBLIC_LIBS ... PRIVATE_LIBS ...)
# Target named after the folder with '/' turned into '_' (platform/variant -> platform_variant).
# Platform folders are SHARED with their symbols visible, so the host program and the module
# share one copy of them (one ProgID registry, one set of type identities for exceptions).
# Everything else is static and hidden inside whatever links it.
function(corvane_add_library name)
  cmake_parse_arguments(L "SHARED" "" "SOURCES;PUBLIC_LIBS;PRIVATE_LIBS" ${ARGN})
  if(L_SHARED)
    add_library(${name} SHARED ${L_SOURCES})
    set_target_properties(${name} PROPERTIES
      OUTPUT_NAME corvane_${name}
      CXX_VISIBILITY_PRESET default
      VISIBILITY_INLINES_HIDDEN OFF)
  else()
    add_library(${name} STATIC ${L_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC_LIBS} PRIVATE ${L_PRIVATE_LIBS})
endfunction()
