# The suites that `make check` runs under the sanitizers: the behaviour tests and the Qt-layer tests.
get_property(VELORIN_QT_TEST_TARGETS DIRECTORY tests/qt PROPERTY BUILDSYSTEM_TARGETS)
add_custom_target(check_suites DEPENDS unit_tests ${VELORIN_QT_TEST_TARGETS})
