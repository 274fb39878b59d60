# The Windows package: both programs, Qt's libraries and plugins and MinGW's run-time beside
# them, as an NSIS installer and a portable zip (cpack in the build directory).
set(E32_PUBLISHER "Tervanix")
set(E32_TITLE "Tervanix Lora-RS485 Converter Configurator")

# The icon and the version information built into each program.
function(e32_windows_resource target description)
  set(E32_RC_NAME ${target})
  set(E32_RC_DESCRIPTION "${description}")
  set(E32_RC_ICON "${PROJECT_SOURCE_DIR}/Tervanix-logo.ico")
  configure_file(${CMAKE_CURRENT_SOURCE_DIR}/windows/version.rc.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
endfunction()
e32_windows_resource(e32-configurator "${E32_TITLE}")
# A GUI program: no console window behind it.
set_target_properties(e32-configurator PROPERTIES WIN32_EXECUTABLE TRUE)
set(programs e32-configurator)
if(TARGET e32ctl)
  e32_windows_resource(e32ctl "${E32_TITLE}: the command line")
  list(APPEND programs e32ctl)
endif()
install(TARGETS ${programs} RUNTIME DESTINATION bin)

# What the programs load, from the Qt they were built with and from the cross compiler.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT qt_core_dll)
  get_target_property(qt_core_dll Qt6::Core LOCATION)
endif()
get_filename_component(qt_bin ${qt_core_dll} DIRECTORY)
get_filename_component(qt_prefix ${qt_bin} DIRECTORY)
install(FILES ${qt_bin}/Qt6Core.dll ${qt_bin}/Qt6Gui.dll ${qt_bin}/Qt6Widgets.dll DESTINATION bin)
install(FILES ${qt_prefix}/plugins/platforms/qwindows.dll DESTINATION bin/platforms)
install(FILES ${qt_prefix}/plugins/styles/qwindowsvistastyle.dll DESTINATION bin/styles)
# The window reads its icon from a .ico file.
install(FILES ${qt_prefix}/plugins/imageformats/qico.dll DESTINATION bin/imageformats)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}")
    message(FATAL_ERROR "The cross compiler does not know ${dll}")
  endif()
  install(FILES ${path} DESTINATION bin)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)
# Debian's MinGW run-time carries its debugging sections (libstdc++ 19 of its 24 MB), and Qt some,
# which no user's machine needs: the package goes without them. After every rule above.
install(CODE "
  file(GLOB_RECURSE binaries \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/*.dll\"
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/bin/*.exe\")
  foreach(binary \${binaries})
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-debug \"\${binary}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")

# The installer's PATH change (not in the package): it runs from the installer's temporary
# folder, with no DLL beside it.
add_executable(e32_path_entry windows/path_entry.cpp)
set_target_properties(e32_path_entry PROPERTIES OUTPUT_NAME path-entry
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
target_link_libraries(e32_path_entry PRIVATE e32_path_list)
target_compile_options(e32_path_entry PRIVATE -municode)
target_link_options(e32_path_entry PRIVATE -municode -static -s)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME e32-configurator)
set(CPACK_PACKAGE_VENDOR "${E32_PUBLISHER}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Configure EBYTE E32 LoRa UART modules")
set(CPACK_PACKAGE_INSTALL_DIRECTORY "${E32_TITLE}")
set(CPACK_PACKAGE_FILE_NAME e32-configurator-${PROJECT_VERSION}-win64)
# The Start-menu entry: the window under its name, with the icon built into it.
set(CPACK_PACKAGE_EXECUTABLES e32-configurator "${E32_TITLE}")
set(CPACK_NSIS_PACKAGE_NAME "${E32_TITLE}")
set(CPACK_NSIS_DISPLAY_NAME "${E32_TITLE}")
# Backslashed: the icon Apps & features shows is read from this path as written.
set(CPACK_NSIS_INSTALLED_ICON_NAME "bin\\\\e32-configurator.exe")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/Tervanix-logo.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/Tervanix-logo.ico)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
# The installer's script is windows/NSIS.template.in, with its options page (PATH, the desktop
# icon), the PATH change through path-entry.exe and the choices an upgrade starts from.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/windows)
set(CPACK_E32_PATH_ENTRY ${CMAKE_CURRENT_BINARY_DIR}/path-entry.exe)
set(CPACK_E32_WINDOW_PROGRAM "bin\\\\e32-configurator.exe")
# A 64-bit installer for 64-bit programs; the 32-bit one would need a 32-bit Wine to be tested.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_URL_INFO_ABOUT "${E32_HOMEPAGE}")
# The installer is "...-setup.exe", the zip keeps the plain name.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_SOURCE_DIR}/windows/cpack-options.cmake)
include(CPack)
