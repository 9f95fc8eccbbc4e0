# The product's facts in one place: the program's own texts (the entry in the list of installed
# programs, the version information) and the package manager's manifest are made from them.
set(BRONTEL_PRODUCT_NAME "Brontel")
set(BRONTEL_PUBLISHER "Quorvane, Inc.")
# The version as the product writes it: "2.02", not CMake's normalised "2.2".
set(BRONTEL_PRODUCT_VERSION "${PROJECT_VERSION}")
# Only for the package manager.
set(BRONTEL_PACKAGE_IDENTIFIER "Quorvane.Brontel")
set(BRONTEL_LICENSE "Proprietary")
set(BRONTEL_SHORT_DESCRIPTION
  "Terminal and file transfer program for bulletin boards and Telnet sites.")

configure_file(${PROJECT_SOURCE_DIR}/setup/core/product.h.in
  ${PROJECT_BINARY_DIR}/generated/setup/core/product.h @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/winget/facts.json.in
  ${PROJECT_BINARY_DIR}/winget/facts.json @ONLY)
