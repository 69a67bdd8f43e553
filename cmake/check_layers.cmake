# Checks the includes of the product sources against the layering rules of
# the README ("Layers"): run as
#   cmake -DDRV_SOURCE_DIR=<tree> -P cmake/check_layers.cmake
# Fails (non-zero exit) naming every include that runs back up. Tests
# (<folder>/tests/) are not checked.
#
# Each rule is four entries: the files it covers and the files exempt from
# it (regexes on the path from the tree's root), the includes those files
# never make and the exceptions to that (regexes on the included path);
# "-" for none.
set(DRV_LAYER_RULES
  # Core utilities and platform: everything in core/ but the module entry
  # and the context.
  "^core/" "^core/(module\\.cpp|printer_context\\.(h|cpp))$"
  "^(ppd|settings|entry|sheets|pages|dialogs|controls|tools)/" "-"
  # The description.
  "^ppd/" "-"
  "^(settings|entry|sheets|pages|dialogs|controls|tools)/|^core/(module|printer_context)\\.h$" "-"
  # The settings.
  "^settings/" "-"
  "^(entry|sheets|pages|dialogs|controls|tools)/|^core/printer_context\\.h$" "-"
  # The context: of sheets/, pages/ and dialogs/ only their state headers.
  "^core/printer_context\\.(h|cpp)$" "-"
  "^(entry|sheets|pages|dialogs|controls|tools)/" "^(sheets/sheet_state|pages/page_state|dialogs/dialog_state)\\.h$"
  # The state headers the context embeds.
  "^(sheets/sheet_state|pages/page_state|dialogs/dialog_state)\\.h$" "-"
  "^(entry|sheets|pages|dialogs|controls|tools)/|^core/printer_context\\.h$" "-"
  # Controls: never the module entry, the context or anything above; but
  # the owner-draw handler, which reads the context's settings.
  "^controls/" "^controls/owner_draw\\.(h|cpp)$"
  "^(entry|sheets|pages|dialogs|tools)/|^core/(module|printer_context)\\.h$" "-"
  # The owner-draw handler: below the pages and dialogs it draws for.
  "^controls/owner_draw\\.(h|cpp)$" "-"
  "^(entry|sheets|pages|dialogs|tools)/" "^pages/page_state\\.h$"
  # Companion tools.
  "^tools/" "-"
  "^(entry|sheets|pages|dialogs|controls)/|^core/printer_context\\.h$" "-"
  # Feature dialogs: below the pages that open them; of the entry points
  # only the macro list.
  "^dialogs/" "-"
  "^(entry|sheets|pages)/" "^(pages/page_state|entry/macro_list|entry/macro_register)\\.h$"
  # Entry points: of the sheets only the host's entry header.
  "^entry/" "-"
  "^(sheets|pages|dialogs)/" "^sheets/sheets\\.h$"
)

if(NOT DRV_SOURCE_DIR)
  message(FATAL_ERROR "DRV_SOURCE_DIR is not set")
endif()

file(GLOB_RECURSE aFiles RELATIVE ${DRV_SOURCE_DIR}
     ${DRV_SOURCE_DIR}/core/*.h ${DRV_SOURCE_DIR}/core/*.cpp
     ${DRV_SOURCE_DIR}/ppd/*.h ${DRV_SOURCE_DIR}/ppd/*.cpp
     ${DRV_SOURCE_DIR}/settings/*.h ${DRV_SOURCE_DIR}/settings/*.cpp
     ${DRV_SOURCE_DIR}/entry/*.h ${DRV_SOURCE_DIR}/entry/*.cpp
     ${DRV_SOURCE_DIR}/sheets/*.h ${DRV_SOURCE_DIR}/sheets/*.cpp
     ${DRV_SOURCE_DIR}/pages/*.h ${DRV_SOURCE_DIR}/pages/*.cpp
     ${DRV_SOURCE_DIR}/dialogs/*.h ${DRV_SOURCE_DIR}/dialogs/*.cpp
     ${DRV_SOURCE_DIR}/controls/*.h ${DRV_SOURCE_DIR}/controls/*.cpp
     ${DRV_SOURCE_DIR}/tools/*.h ${DRV_SOURCE_DIR}/tools/*.cpp)

set(cViolations 0)
list(LENGTH DRV_LAYER_RULES cEntries)
math(EXPR iLastRule "${cEntries} - 4")
foreach(file IN LISTS aFiles)
  if(file MATCHES "/tests/")
    continue()
  endif()
  file(STRINGS ${DRV_SOURCE_DIR}/${file} aLines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(i RANGE 0 ${iLastRule} 4)
    math(EXPR iExempt "${i} + 1")
    math(EXPR iNever "${i} + 2")
    math(EXPR iAllow "${i} + 3")
    list(GET DRV_LAYER_RULES ${i} filesRe)
    list(GET DRV_LAYER_RULES ${iExempt} exemptRe)
    list(GET DRV_LAYER_RULES ${iNever} neverRe)
    list(GET DRV_LAYER_RULES ${iAllow} allowRe)
    if(NOT file MATCHES "${filesRe}" OR (NOT exemptRe STREQUAL "-" AND file MATCHES "${exemptRe}"))
      continue()
    endif()
    foreach(line IN LISTS aLines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*$" "\\1" included "${line}")
      if(included MATCHES "${neverRe}" AND (allowRe STREQUAL "-" OR NOT included MATCHES "${allowRe}"))
        message(SEND_ERROR "${file} includes ${included}, which sits above it")
        math(EXPR cViolations "${cViolations} + 1")
      endif()
    endforeach()
  endforeach()
endforeach()

if(cViolations GREATER 0)
  message(FATAL_ERROR "${cViolations} include(s) run back up")
endif()
