# SPDX-License-Identifier: GPL-3.0-or-later
# The programs' icons: drawn as SVG in dist/icons, rendered to PNG at the
# sizes of the hicolor theme at build time (lt_render_icons, dist/).
set(LT_ICON_SIZES 16 22 24 32 48 64 128 256)

# Builds the PNG renderings of dist/icons/APP_ID.svg into TARGET as the
# resources :/appicon/APP_ID/SIZE.png (registered with
# Q_INIT_RESOURCE(RESOURCE_NAME) from a static library). Plain images load
# with what Qt's GUI library holds itself: no SVG icon engine (a plugin and
# the SVG library) is loaded and no drawing parsed before a window shows.
function(lt_embed_app_icon target app_id resource_name)
  set(svg ${PROJECT_SOURCE_DIR}/dist/icons/${app_id}.svg)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${resource_name})
  set(pngs)
  set(entries)
  foreach(size ${LT_ICON_SIZES})
    list(APPEND pngs ${out}/${size}x${size}/apps/${app_id}.png)
    string(APPEND entries
           "    <file alias=\"${size}.png\">${size}x${size}/apps/${app_id}.png</file>\n")
  endforeach()
  add_custom_command(OUTPUT ${pngs}
    COMMAND lt_render_icons ${svg} ${out} ${app_id} ${LT_ICON_SIZES}
    DEPENDS lt_render_icons ${svg}
    COMMENT "Rendering the embedded icon of ${app_id}"
    VERBATIM)
  set(qrc ${out}/${resource_name}.qrc)
  file(CONFIGURE OUTPUT ${qrc} CONTENT
       "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/appicon/${app_id}\">\n${entries}  </qresource>\n</RCC>\n")
  set(cpp ${out}/qrc_${resource_name}.cpp)
  add_custom_command(OUTPUT ${cpp}
    COMMAND Qt6::rcc --name ${resource_name} --output ${cpp} ${qrc}
    DEPENDS ${qrc} ${pngs}
    VERBATIM)
  set_source_files_properties(${cpp} PROPERTIES SKIP_AUTOGEN ON)
  target_sources(${target} PRIVATE ${cpp})
endfunction()
