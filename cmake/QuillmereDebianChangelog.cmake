# Run by CPack as it stages a package (CPACK_INSTALL_SCRIPTS). The Debian changelog tells
# of the package's revisions, so the Debian package alone carries it, not a plain install.
if(CPACK_GENERATOR STREQUAL "DEB")
  file(INSTALL ${CPACK_QUILLMERE_DEBIAN_CHANGELOG}
       DESTINATION ${CPACK_PACKAGING_INSTALL_PREFIX}/share/doc/${CPACK_PACKAGE_NAME}
       FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()
