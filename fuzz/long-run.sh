#!/usr/bin/env bash
# The long fuzz run: every harness for ten million inputs, one after the
# other on one core. Takes hours; logs and findings in <build>/findings/.
exec "$(dirname "${BASH_SOURCE[0]}")/run_harnesses.sh" "${QUORVA_FUZZ_RUNS:-10000000}" 0
