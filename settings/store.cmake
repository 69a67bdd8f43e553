# Device settings store: the per-printer values kept in the spooler's printer
# data. The record layout, the tray-table walker and the default-data text
# rule are portable; the rest talks to the spooler. Included from
# settings/CMakeLists.txt.
set(DRV_STORE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/device_record.cpp
  ${CMAKE_CURRENT_LIST_DIR}/default_data_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tray_form_table.cpp)
if(DRV_WINDOWS)
  list(APPEND DRV_STORE_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/printer_data.cpp
    ${CMAKE_CURRENT_LIST_DIR}/device_settings.cpp
    ${CMAKE_CURRENT_LIST_DIR}/installed_options.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tray_form_store.cpp
    ${CMAKE_CURRENT_LIST_DIR}/forms.cpp
    ${CMAKE_CURRENT_LIST_DIR}/stored_default.cpp)
endif()

add_library(drvstore STATIC ${DRV_STORE_SOURCES})
target_include_directories(drvstore PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(drvstore PUBLIC drvsettings drvppd drvcore)
if(DRV_WINDOWS)
  drv_product_library(drvstore)
endif()
