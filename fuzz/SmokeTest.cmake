# SPDX-License-Identifier: GPL-3.0-or-later
# `make test` runs every fuzz target for a short bounded time over its
# committed corpus, in a clang build of its own inside this build folder.
add_test(NAME fuzz_smoke
         COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/run-fuzzers.sh ${CMAKE_BINARY_DIR}/fuzz-clang)
set_tests_properties(fuzz_smoke PROPERTIES
  ENVIRONMENT "FUZZ_SECONDS=20"
  TIMEOUT 1800
  SKIP_RETURN_CODE 77
  LABELS fuzz)
