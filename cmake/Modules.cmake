# SPDX-License-Identifier: GPL-3.0-or-later
# One static library per subsystem folder: every .cpp of the folder (not of
# its sub-folders) is part of it, and its dependencies are named explicitly,
# so the link graph is the architecture.
#
#   lt_module(NAME lt_text DEPS Qt6::Core)
function(lt_module)
  cmake_parse_arguments(M "" "NAME" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${M_NAME} STATIC ${sources})
  target_include_directories(${M_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${M_NAME} PUBLIC ${M_DEPS})
  lt_note_if_core(${M_NAME})
endfunction()

# A core is GUI-free: every library under a core/ folder and under common/
# (but for common/widgets/), and every test of one (tests/.../core/...,
# tests/common/...). lt_check_core_links checks them once all folders are read.
set(LT_GUI_LIBRARIES Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt::Gui Qt::Widgets Qt::PrintSupport)

function(lt_note_if_core target)
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(folder "${folder}/")
  if(folder MATCHES "^(tests/)?common/" AND NOT folder MATCHES "^(tests/)?common/widgets/")
    set_property(GLOBAL APPEND PROPERTY LT_CORE_TARGETS ${target})
  elseif(folder MATCHES "(^|/)core/")
    set_property(GLOBAL APPEND PROPERTY LT_CORE_TARGETS ${target})
  endif()
endfunction()

# What a target links: all it was given for the project's own targets, what
# it passes on for imported ones (Qt6::Svg passes on Qt6::Gui).
function(lt_linked_by target out)
  get_target_property(imported ${target} IMPORTED)
  if(imported)
    get_target_property(deps ${target} INTERFACE_LINK_LIBRARIES)
  else()
    get_target_property(deps ${target} LINK_LIBRARIES)
  endif()
  if(NOT deps)
    set(deps)
  endif()
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# Fails the configuration when a core target reaches a GUI library, directly
# or through anything it links.
function(lt_check_core_links)
  get_property(cores GLOBAL PROPERTY LT_CORE_TARGETS)
  foreach(core ${cores})
    set(pending ${core})
    set(seen ${core})
    while(pending)
      list(POP_FRONT pending target)
      lt_linked_by(${target} deps)
      foreach(dep ${deps})
        if(dep IN_LIST LT_GUI_LIBRARIES)
          message(FATAL_ERROR "${core} is a core (GUI-free) target but links ${dep} "
                              "(through ${target}); move the window code to a gui/ library.")
        endif()
        if(TARGET ${dep} AND NOT dep IN_LIST seen)
          list(APPEND seen ${dep})
          list(APPEND pending ${dep})
        endif()
      endforeach()
    endwhile()
  endforeach()
endfunction()

# Every tst_*.cpp in the calling folder becomes one Qt Test program linked
# against LIBS and registered with CTest, with a private data folder and
# a hang guard.
function(lt_tests)
  cmake_parse_arguments(T "GUI" "" "LIBS;LABELS" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  foreach(test_source ${tests})
    get_filename_component(test_name ${test_source} NAME_WE)
    add_executable(${test_name} ${test_source})
    target_link_libraries(${test_name} PRIVATE ${T_LIBS} lt_testsupport Qt6::Test)
    lt_note_if_core(${test_name})
    add_test(NAME ${test_name} COMMAND ${test_name})
    set_tests_properties(${test_name} PROPERTIES
      # No session bus of the desktop the tests run in: alarms would reach its
      # notification server instead of the tray; tests that need a bus start their own.
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=en_GB.UTF-8;LC_ALL=;LANGUAGE=;QTEST_FUNCTION_TIMEOUT=60000;LINKTALLY_BUILD_DIR=${CMAKE_BINARY_DIR};LINKTALLY_SOURCE_DIR=${CMAKE_SOURCE_DIR};DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/no-session-bus-in-tests"
      TIMEOUT 300
      LABELS "${T_LABELS}")
  endforeach()
endfunction()

# Adds every direct sub-folder that has a CMakeLists.txt. Targets may link
# to targets of folders added later: CMake resolves them at generation.
macro(lt_add_subfolders)
  file(GLOB _children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT _children)
  foreach(_child ${_children})
    if(IS_DIRECTORY ${_child} AND EXISTS ${_child}/CMakeLists.txt)
      add_subdirectory(${_child})
    endif()
  endforeach()
endmacro()

# Every bench_*.cpp in the calling folder becomes one benchmark program
# (Google Benchmark), run by `make bench`, not by the tests.
function(lt_benchmarks)
  cmake_parse_arguments(B "" "" "LIBS" ${ARGN})
  find_package(benchmark REQUIRED)
  file(GLOB benches CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench_*.cpp)
  foreach(bench_source ${benches})
    get_filename_component(bench_name ${bench_source} NAME_WE)
    add_executable(${bench_name} ${bench_source})
    target_link_libraries(${bench_name} PRIVATE ${B_LIBS} benchmark::benchmark)
    set_target_properties(${bench_name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  endforeach()
endfunction()

# A window fit test (tests/support/TextFit.h) runs on a 1280 x 800 laptop
# screen, and a second time, as <test>_scale2, at twice the scale on a
# screen of the same logical size.
function(lt_fit_test test)
  target_link_libraries(${test} PRIVATE lt_textfit)
  get_test_property(${test} ENVIRONMENT environment)
  set(screens ${PROJECT_SOURCE_DIR}/tests/support/screens)
  list(TRANSFORM environment REPLACE "^QT_QPA_PLATFORM=offscreen$"
       "QT_QPA_PLATFORM=offscreen:configfile=${screens}/laptop-1x.json")
  set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}")
  add_test(NAME ${test}_scale2 COMMAND ${test})
  list(TRANSFORM environment REPLACE "laptop-1x.json$" "laptop-2x.json")
  get_test_property(${test} LABELS labels)
  set_tests_properties(${test}_scale2 PROPERTIES
    ENVIRONMENT "${environment};QT_SCALE_FACTOR=2" TIMEOUT 300 LABELS "${labels}")
endfunction()
