# What `cmake --install` puts into a prefix: the program with everything it finds beside
# itself (the two modules, the platform library, variables.txt, the report viewer and the DWG
# converter) in
# lib/mdlx, a link bin/mdlx to it, and the licences in share/doc/mdlx. The run paths are
# $ORIGIN only, so the prefix works wherever it lies and from any current directory.
set(MDLX_INSTALL_DIR lib/mdlx)
install(TARGETS mdlx mdlxplatform
  RUNTIME DESTINATION ${MDLX_INSTALL_DIR}
  LIBRARY DESTINATION ${MDLX_INSTALL_DIR})
install(TARGETS mdlx2018_calc LIBRARY DESTINATION ${MDLX_INSTALL_DIR})
if(TARGET mdlx2018_ui)
  install(TARGETS mdlx2018_ui LIBRARY DESTINATION ${MDLX_INSTALL_DIR})
endif()
install(TARGETS mdlx_notepad RUNTIME DESTINATION ${MDLX_INSTALL_DIR}/viewers)
install(FILES ${CMAKE_SOURCE_DIR}/calc/variables.txt DESTINATION ${MDLX_INSTALL_DIR})
# The DWG converter with its package as `npm ci` installed it (without it, DWG input says
# what to install; DXF input does not need it).
install(DIRECTORY ${CMAKE_SOURCE_DIR}/tools/dwg2dxf/ DESTINATION ${MDLX_INSTALL_DIR}/dwg2dxf
  PATTERN ".gitignore" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/THIRD_PARTY.md
  DESTINATION share/doc/mdlx)
# The program finds its modules beside the file it runs from (/proc/self/exe resolves the
# link), so bin/ holds a relative link only.
install(CODE "
  set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin\")
  file(MAKE_DIRECTORY \"\${bin}\")
  file(CREATE_LINK ../${MDLX_INSTALL_DIR}/mdlx \"\${bin}/mdlx\" SYMBOLIC)
  message(STATUS \"Installing: \${bin}/mdlx -> ../${MDLX_INSTALL_DIR}/mdlx\")
")
