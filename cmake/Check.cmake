# The suites that `make check` runs under the sanitizers: the behaviour tests, the read path over a
# scripted file and the Qt-layer tests.
get_property(VELORIN_QT_TEST_TARGETS DIRECTORY tests/qt PROPERTY BUILDSYSTEM_TARGETS)
add_custom_target(check_suites DEPENDS unit_tests read_fault_tests ${VELORIN_QT_TEST_TARGETS})
