# SPDX-License-Identifier: MIT
# The GStreamer tests see only the plugins they use: the fixture gst_plugin_set
# links those plugins' files into one folder (plugin_set.py), and every test
# of this directory runs with GST_PLUGIN_SYSTEM_PATH_1_0 pointing there and a
# registry of its own beside it. So plugins the machine has besides (-bad,
# -ugly, ...) never load into a test process, nor do their libraries, whose
# start-up allocations and type registrations the sanitizer build would
# report as leaks (GLib leaves its first quark table behind once a process
# has more than 2048 quarks).
#
# A test that needs another plugin names one of its elements (or the plugin)
# in TEXTSUBS_GST_TEST_PLUGINS. textsubs_gst_use_plugin_set() gives every test
# added so far in this directory the plugins, its registry and the fixture,
# after the test's own environment; it is called where the directory's tests
# end, so a new test needs nothing more.

set(TEXTSUBS_GST_TEST_PLUGINS
  filesrc appsrc typefindfunctions # the core elements, appsrc and appsink, type finding
  subparse playbin # the engine's parsers to compare with; playbin and decodebin
  videotestsrc textoverlay videoconvert videoscale pngenc multifilesink # frames with text drawn on them
  matroskamux videobalance deinterlace # playbin's clip and its video chain
  theoraenc oggmux # the Theora clips of the playbin tests and the side by side
)
set(TEXTSUBS_GST_PLUGIN_SET_DIR ${CMAKE_CURRENT_BINARY_DIR}/plugin-set)

find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_test(NAME gst_plugin_set
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/plugin_set.py ${TEXTSUBS_GST_PLUGIN_SET_DIR}
          ${TEXTSUBS_GST_TEST_PLUGINS})
set_tests_properties(gst_plugin_set PROPERTIES FIXTURES_SETUP gst_plugin_set
  ENVIRONMENT "PYTHONDONTWRITEBYTECODE=1")

function(textsubs_gst_use_plugin_set)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test IN LISTS tests)
    if(test STREQUAL "gst_plugin_set")
      continue()
    endif()
    get_test_property(${test} ENVIRONMENT environment)
    if(NOT environment)
      set(environment "")
    endif()
    list(FILTER environment EXCLUDE REGEX "^(GST_PLUGIN_SYSTEM_PATH_1_0|GST_REGISTRY)=")
    list(APPEND environment "GST_PLUGIN_SYSTEM_PATH_1_0=${TEXTSUBS_GST_PLUGIN_SET_DIR}/plugins"
         "GST_REGISTRY=${TEXTSUBS_GST_PLUGIN_SET_DIR}/registries/${test}.bin")
    set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}" FIXTURES_REQUIRED gst_plugin_set)
  endforeach()
endfunction()
