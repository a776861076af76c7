# SPDX-License-Identifier: GPL-3.0-or-later
# Translation catalogs. A catalog is one .ts file per language, kept in the
# repository; `cmake --build build --target update_translations` refreshes
# them from the sources of the folders the catalog covers (lupdate), and the
# build compiles them (lrelease) into the programs that use the catalog, as
# resources under :/i18n.
#
#   lt_translation_catalog(NAME common TS translations/common_de.ts
#                          FOLDERS ${CMAKE_CURRENT_SOURCE_DIR})
#   lt_use_translations(linktally common linktally-core linktally)
function(lt_translation_catalog)
  cmake_parse_arguments(C "" "NAME" "TS;FOLDERS" ${ARGN})
  set(sources)
  foreach(folder ${C_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
    list(APPEND sources ${found})
  endforeach()
  set(target lt_catalog_${C_NAME})
  add_custom_target(${target})
  # No source locations: a .ts file then changes only when a text does.
  qt_add_lupdate(${target} TS_FILES ${C_TS} SOURCES ${sources}
                 OPTIONS -no-obsolete -locations none)
  qt_add_lrelease(${target} TS_FILES ${C_TS} QM_FILES_OUTPUT_VARIABLE qm_files)
  set_property(GLOBAL PROPERTY LT_CATALOG_QM_${C_NAME} ${qm_files})
  # For the check that every text of the sources is in the catalog.
  string(JOIN "," folders ${C_FOLDERS})
  set_property(GLOBAL APPEND PROPERTY LT_CATALOGS "${C_TS}=${folders}")
endfunction()

# Builds the compiled catalogs into TARGET (a program or a test).
function(lt_use_translations target)
  foreach(catalog ${ARGN})
    get_property(qm_files GLOBAL PROPERTY LT_CATALOG_QM_${catalog})
    if(NOT qm_files)
      message(FATAL_ERROR "${target}: no translation catalog named ${catalog}")
    endif()
    list(GET qm_files 0 first)
    get_filename_component(base ${first} DIRECTORY)
    qt_add_resources(${target} "i18n_${catalog}" PREFIX /i18n BASE ${base} FILES ${qm_files})
    add_dependencies(${target} lt_catalog_${catalog}_lrelease)
  endforeach()
endfunction()
