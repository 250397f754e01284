# The Debian package, built from the build folder with `cpack -G DEB`:
# vetdocs_<version>_amd64.deb with what `cmake --install` puts under /usr.
set(CPACK_PACKAGE_NAME vetdocs)
set(CPACK_PACKAGE_VENDOR "vetdocs")
set(CPACK_PACKAGE_CONTACT "vetdocs developers <dev@vetdocs.local>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Заполнение, учёт и печать ветеринарного свидетельства «Форма №2»")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "Заполняет ветеринарное свидетельство «Форма №2», ведёт реестр свидетельств и печатает их "
       "на бланках с точной настройкой места каждого значения; отчёты о выданных документах.")
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The libraries the program links (Qt, SQLite and the like) are found by
# dpkg-shlibdeps; what it only opens at run time is named here: the fonts the
# layouts measure with and Qt's Russian translations of the standard dialogs.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2, fonts-dejavu-core, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups")
include(CPack)
