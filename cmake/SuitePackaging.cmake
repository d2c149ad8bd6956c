# The four programs as a user installs them: bin/ of the prefix and a Debian
# package on POSIX (cmake --install, cpack -G DEB), a flat zip on Windows
# (cpack). Release programs are stripped when they are linked.
set(SUITE_PROGRAMS Twinfold HOPTO Taskmill Isthere)
foreach(program IN LISTS SUITE_PROGRAMS)
  target_link_options(${program} PRIVATE $<$<CONFIG:Release>:-s>)
endforeach()

if(WIN32)
  install(TARGETS ${SUITE_PROGRAMS} RUNTIME DESTINATION .)
  install(FILES README.md DESTINATION .)
  install(FILES COPYRIGHT DESTINATION .)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "TwinfoldSuite-${PROJECT_VERSION}-win64")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
else()
  include(GNUInstallDirs)
  install(TARGETS ${SUITE_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  # The compiler's notes (.comment, .note) go too: a package carries no
  # section that nothing reads.
  if(CMAKE_OBJCOPY AND CMAKE_BUILD_TYPE STREQUAL "Release")
    foreach(program IN LISTS SUITE_PROGRAMS)
      install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\" COMMAND_ERROR_IS_FATAL ANY)")
    endforeach()
  endif()
  set(SUITE_DOC_DIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/twinfold-suite)
  install(FILES README.md DESTINATION ${SUITE_DOC_DIR})
  install(FILES COPYRIGHT DESTINATION ${SUITE_DOC_DIR} RENAME copyright)
  # Manual pages go in compressed, as Debian packages carry them; man reads
  # them either way.
  set(SUITE_MAN_PAGES)
  foreach(program IN LISTS SUITE_PROGRAMS)
    set(page ${CMAKE_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
      COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/man/${program}.1 > ${page}
      DEPENDS ${PROJECT_SOURCE_DIR}/man/${program}.1 VERBATIM)
    list(APPEND SUITE_MAN_PAGES ${page})
  endforeach()
  set(changelog ${CMAKE_BINARY_DIR}/man/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
    COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog VERBATIM)
  add_custom_target(man_pages ALL DEPENDS ${SUITE_MAN_PAGES} ${changelog})
  install(FILES ${SUITE_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${changelog} DESTINATION ${SUITE_DOC_DIR})
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGE_NAME twinfold-suite)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_PACKAGE_CONTACT "Twinfold suite maintainers <maintainers@twinfold.invalid>")
  find_program(SUITE_DPKG_SHLIBDEPS dpkg-shlibdeps)
  if(SUITE_DPKG_SHLIBDEPS)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
  endif()
endif()
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "console tools for directory comparison and batch scripts")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Twinfold compares the files of two directories, marks them by criteria and
lists, copies, moves or deletes the marked ones; HOPTO, Taskmill and Isthere
help batch scripts change directory, work through a task list and test for a
directory.")
set(CPACK_STRIP_FILES ON)
include(CPack)
