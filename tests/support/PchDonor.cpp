// The source of the targets that only make the test suites' precompiled
// headers (tests/support/CMakeLists.txt); they are never linked.
