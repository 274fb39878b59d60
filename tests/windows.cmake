# The tests that need no pseudo-terminal, cross-built for Windows and run under Wine by
# tools/test-windows: the protocol, the transaction, the module, the virtual modules within the
# program, the serial system through its seam, and the window through its fakes and on a
# virtual module, on the offscreen platform. GoogleTest from its Debian source.
set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
find_package(Qt6 REQUIRED COMPONENTS Test)

add_executable(test_protocol protocol_test.cpp fields_test.cpp profile_test.cpp air_rules_test.cpp)
target_link_libraries(test_protocol PRIVATE e32_protocol GTest::gtest_main)

add_executable(test_link transaction_test.cpp aux_test.cpp device_names_windows_test.cpp)
target_link_libraries(test_link PRIVATE e32_link GTest::gtest_main)

# Windows' file names, as e32ctl and the profiles take them.
add_executable(test_file_names wide_names_test.cpp)
target_link_libraries(test_file_names PRIVATE e32_profiles GTest::gtest_main)

add_executable(test_emulator emulator_test.cpp)
target_link_libraries(test_emulator PRIVATE e32_emulator GTest::gtest_main)

add_executable(test_path_list path_list_test.cpp)
target_link_libraries(test_path_list PRIVATE e32_path_list GTest::gtest_main)

add_executable(test_virtual_ports virtual_ports_test.cpp)
target_link_libraries(test_virtual_ports PRIVATE e32_virtual_ports GTest::gtest_main)

# The Windows serial system through its seam: what Wine's COM ports cannot show.
add_executable(test_win_serial win_serial_test.cpp)
target_link_libraries(test_win_serial PRIVATE e32_win_serial GTest::gtest_main)

# For tools/test-windows: e32ctl.exe given names that Wine cannot take from Linux.
add_executable(wide_command support/wide_command.cpp)
target_link_libraries(wide_command PRIVATE shell32)
target_link_options(wide_command PRIVATE -static)

add_library(e32_test_support STATIC support/qt_main.cpp)
target_link_libraries(e32_test_support PUBLIC e32_window Qt6::Test GTest::gtest)
add_executable(test_window window_test.cpp form_test.cpp commands_test.cpp log_view_test.cpp
                           window_files_test.cpp window_ports_test.cpp language_test.cpp
                           translations_test.cpp virtual_window_test.cpp register_form_test.cpp
                           window_families_test.cpp)
target_link_libraries(test_window PRIVATE e32_test_support)
# Wine's Z: is the Linux root; a path without a drive would be looked for on the drive of the
# test's working directory.
target_compile_definitions(test_window PRIVATE E32_ICON_FILE="Z:${PROJECT_SOURCE_DIR}/Tervanix-logo.ico"
                           E32_TRANSLATIONS_DIR="Z:${PROJECT_SOURCE_DIR}/window/translations")

# e32ctl.exe in the console that runs it, for tools/test-windows: what the console shows, and
# its code page after. Statically, so that it runs beside no DLLs.
add_executable(e32ctl_console_check windows/console_check.cpp)
target_link_options(e32ctl_console_check PRIVATE -municode -static)

# Goes through an installer's pages as a person would, for test-windows; no test of its own.
add_executable(installer_driver windows/installer_driver.cpp)
target_compile_options(installer_driver PRIVATE -municode)
target_link_options(installer_driver PRIVATE -municode -static)

# Run under Wine: CMake puts the toolchain's emulator before each.
foreach(test test_protocol test_link test_file_names test_emulator test_path_list
             test_virtual_ports test_win_serial test_window)
  add_test(NAME ${test} COMMAND ${test})
endforeach()
# The offscreen platform of Windows has no system fonts: it takes them from a folder, without
# which every letter is a box as wide as it is high. Given the fonts the Linux tests see (DejaVu
# Sans, its Mono for the log, WenQuanYi for Chinese), the window measures as it does there.
set(test_fonts ${CMAKE_BINARY_DIR}/test-fonts)
file(MAKE_DIRECTORY ${test_fonts})
file(GLOB fonts /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
     /usr/share/fonts/truetype/dejavu/DejaVuSans-*.ttf /usr/share/fonts/truetype/dejavu/DejaVuSansMono*.ttf
     /usr/share/fonts/truetype/wqy/wqy-microhei.ttc)
foreach(font ${fonts})
  get_filename_component(name ${font} NAME)
  file(CREATE_LINK ${font} ${test_fonts}/${name} SYMBOLIC)
endforeach()
# Wine keeps Linux's QT_ variables from Windows programs; WINEQT_ ones reach them as QT_.
set_tests_properties(test_window PROPERTIES ENVIRONMENT
                     "WINEQT_QPA_PLATFORM=offscreen;WINEQT_QPA_FONTDIR=Z:${test_fonts}")
